/*
 * Ties a networked object to the engine's networking service. A view holds an id, keeps it
 * registered with the service while the object lives, derives its owner from it and forwards
 * remote calls under it. The service is looked up on demand and may be absent, so the view methods
 * check for null before using it. Refused messages get their sum and their wording here as well.
 */
#include "duel/network_service.h"

#include "engine/game_object.h"

namespace tarvolo {

NetworkService* NetworkService::Of(Engine& engine) { return engine.GetSystem<NetworkService>(); }

const MethodTable& NetworkView::Methods() {
  static const MethodTable table;
  return table;
}

NetworkService* NetworkView::Service() const { return NetworkService::Of(engine()); }

std::size_t Refusals::total() const {
  std::size_t sum = 0;
  for (std::size_t count : byKind) sum += count;
  return sum;
}

const char* RefusalName(Refusal kind) {
  switch (kind) {
    case Refusal::NotARemoteCall: return "a method that is not a remote call";
    case Refusal::WrongSender: return "a call or stream it may not send on that view";
    case Refusal::WrongArguments: return "a call with the wrong arguments";
    case Refusal::NoSuchView: return "a message for a view that is not here";
    case Refusal::SpawnOutOfRange: return "a spawn outside its view ids";
    case Refusal::SpawnOfTakenView: return "a spawn with a view id used before";
    case Refusal::TooMany: return "more calls of a kind than a duel has";
    case Refusal::QueueFull: return "more than this device holds while paused";
    case Refusal::Malformed: return "a malformed message";
    case Refusal::kCount: break;
  }
  return "?";
}

// The old id is released before the new one is claimed, so setting the same id twice works. A
// refused id leaves the view at 0 and the result is false. Without a service a positive id is kept
// but stays unregistered, and the result is still true.
bool NetworkView::SetViewId(int viewId) {
  NetworkService* service = Service();
  if (registered_ && service != nullptr) service->UnregisterView(*this);
  registered_ = false;
  viewId_ = viewId;
  if (viewId_ > 0 && service != nullptr) {
    registered_ = service->RegisterView(*this);
    if (!registered_) viewId_ = 0;
  }
  return viewId_ == viewId;
}

void NetworkView::Awake() {
  // A view id set by a template before the object woke up.
  if (viewId_ > 0 && !registered_) SetViewId(viewId_);
}

void NetworkView::OnDestroy() {
  if (registered_) {
    if (NetworkService* service = Service()) service->UnregisterView(*this);
  }
  registered_ = false;
}

// Outside a room nothing is owned, even by the master.
bool NetworkView::isMine() const {
  NetworkService* service = Service();
  if (service == nullptr || !service->inRoom()) return false;
  // Scene objects belong to the master client.
  if (ownerActor() == 0) return service->isMasterClient();
  return ownerActor() == service->localActor();
}

void NetworkView::Observe(Component& component) {
  if (dynamic_cast<StateSerializer*>(&component) != nullptr) observed_.emplace_back(&component);
}

// Streams carry values by position, so owner and mirror must list their serializers in the same
// order. Handles whose component is gone are skipped.
std::vector<StateSerializer*> NetworkView::ObservedSerializers() const {
  std::vector<StateSerializer*> serializers;
  if (observed_.empty()) {
    for (const auto& component : gameObject().components()) {
      if (auto* serializer = dynamic_cast<StateSerializer*>(component.get())) serializers.push_back(serializer);
    }
    return serializers;
  }
  for (const Handle<Component>& handle : observed_) {
    if (Component* component = handle.Get()) serializers.push_back(dynamic_cast<StateSerializer*>(component));
  }
  return serializers;
}

void NetworkView::RPC(std::string_view method, CallTarget target, std::vector<MethodArg> args) {
  if (NetworkService* service = Service()) service->Call(viewId_, method, target, std::move(args));
}

}  // namespace tarvolo
