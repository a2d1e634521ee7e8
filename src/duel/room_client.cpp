/*
 * Keeps this device's side of the connection to the room server: connecting, rooms, remote calls
 * and object state. Requests are sent at once and their outcome comes later through the listeners.
 * AfterUpdate drives it each frame: it polls the transport, reports a lost connection, dispatches
 * the queued messages and then sends the state of this device's own objects. Calls and streams
 * find their object by view id in views_, and both are checked against the sender's actor number
 * before they touch it. Connecting comes first, then the server's welcome, then a room.
 */
#include "duel/room_client.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "server/peer_text.h"

namespace tarvolo {

// Returns false just when a connection is already under way or open. A transport that fails to
// open still gives true, and the failure reaches the listeners as OnDisconnected in the next
// AfterUpdate, like a later loss.
bool RoomClient::ConnectUsingSettings() {
  if (state_ != State::Idle) return false;
  unreportedDisconnect_.reset();
  state_ = State::Connecting;
  if (!OpenTransport()) {
    state_ = State::Idle;
    unreportedDisconnect_ = DisconnectCause::ServerUnreachable;
  }
  return true;
}

// The listeners are not told inside this call; the next AfterUpdate reports ClientRequest.
void RoomClient::Disconnect() {
  if (state_ == State::Idle) return;
  CloseTransport();
  TransportLost(DisconnectCause::ClientRequest);
}

// The state stays Connecting after the hello; the server's welcome makes it Ready, and room
// requests are turned down until then.
void RoomClient::TransportOpened() { Send(HelloMessage{kRoomProtocolVersion, gameVersion_, nickname_}); }

void RoomClient::TransportLost(DisconnectCause cause) {
  state_ = State::Idle;
  ForgetRoom();
  // What was still queued belongs to the connection that is gone.
  incoming_.clear();
  queuedBytes_ = 0;
  unreportedDisconnect_ = cause;
}

// True means that the request was sent, not that a room was joined: OnJoinedRoom or
// OnJoinRandomFailed brings the answer.
bool RoomClient::JoinRandomRoom() {
  if (state_ != State::Ready || inRoom_) return false;
  Send(JoinRandomMessage{});
  return true;
}

bool RoomClient::CreateRoom(std::string name, RoomOptions options) {
  if (state_ != State::Ready || inRoom_) return false;
  RoomSetup setup{std::move(name), options.isVisible, options.isOpen, options.maxPlayers,
                  PropertyMap(options.customProperties.begin(), options.customProperties.end()),
                  std::move(options.lobbyProperties)};
  Send(CreateRoomMessage{std::move(setup)});
  return true;
}

bool RoomClient::JoinRoom(std::string name) {
  if (state_ != State::Ready || inRoom_) return false;
  Send(JoinRoomMessage{std::move(name)});
  return true;
}

// The room is forgotten without waiting for the server, so its late calls, streams and player
// messages are dropped by the inRoom_ checks in Dispatch. No listener is told.
bool RoomClient::LeaveRoom() {
  if (!inRoom_) return false;
  Send(LeaveRoomMessage{});
  ForgetRoom();
  return true;
}

void RoomClient::SetRoomVisible(bool visible) {
  roomVisible_ = visible;
  // The message carries both flags, so the one that did not change is sent again with its current
  // value.
  if (inRoom_) Send(SetRoomFlagsMessage{roomVisible_, roomOpen_});
}

void RoomClient::SetRoomOpen(bool open) {
  roomOpen_ = open;
  if (inRoom_) Send(SetRoomFlagsMessage{roomVisible_, roomOpen_});
}

void RoomClient::AddListener(NetworkListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void RoomClient::RemoveListener(NetworkListener& listener) { std::erase(listeners_, &listener); }

template <class Report>
void RoomClient::ReportToListeners(Report report) {
  // A listener may add or remove listeners while it is told, so go by a copy and ask again.
  std::vector<NetworkListener*> snapshot = listeners_;
  for (NetworkListener* listener : snapshot) {
    // The copy may hold a pointer to a listener that is already destroyed. It is just compared
    // here, not followed, so a listener must remove itself before it dies. One added during the
    // report is not told of this event.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) report(*listener);
  }
}

// Ids are split into blocks by actor, so two devices cannot pick the same one: actor 2 gets 2 *
// kViewIdsPerActor + 1 first. 0 means that no id could be given. Numbers are not reused within a
// room.
int RoomClient::AllocateViewId() {
  if (!inRoom_) return 0;
  if (nextViewNumber_ >= kViewIdsPerActor) {
    spdlog::error("network: no view ids left for actor {}", localActor_);
    return 0;
  }
  return localActor_ * kViewIdsPerActor + nextViewNumber_++;
}

bool RoomClient::RegisterView(NetworkView& view) {
  Handle<NetworkView>& slot = views_[view.viewId()];
  // A slot whose object is gone counts as free, and registering the same view twice succeeds.
  if (NetworkView* holder = slot.Get(); holder != nullptr && holder != &view) {
    spdlog::warn("network: view id {} is taken; a second object cannot have it", view.viewId());
    return false;
  }
  slot = Handle<NetworkView>(&view);
  return true;
}

void RoomClient::UnregisterView(NetworkView& view) {
  auto found = views_.find(view.viewId());
  // A view that was refused its id must not remove the holder of that id when it goes away.
  if (found != views_.end() && found->second == &view) views_.erase(found);
}

void RoomClient::Call(int viewId, std::string_view method, CallTarget target, std::vector<MethodArg> args) {
  // The local run comes first and passes the same checks as a call from the network. It also
  // happens outside a room. inRoom_ is read afterwards because the called method may leave the
  // room.
  if (target == CallTarget::All) InvokeLocally(viewId, std::string(method), args, localActor_);
  if (!inRoom_) return;
  CallTarget sent = target == CallTarget::All ? CallTarget::Others : target;
  Send(SendCallMessage{static_cast<std::int32_t>(sent), viewId, std::string(method), std::move(args)});
}

// A rate of 20 gives an interval of 0.05 seconds; zero and negative rates count as 1, which avoids
// a division by zero.
void RoomClient::SetSendRate(int updatesPerSecond) { sendInterval_ = 1.0f / static_cast<float>(std::max(1, updatesPerSecond)); }

void RoomClient::AfterUpdate(Engine& engine) {
  float seconds = engine.time().unscaledDeltaTime;
  if (state_ != State::Idle) PollTransport(seconds);
  if (unreportedDisconnect_) {
    DisconnectCause cause = *unreportedDisconnect_;
    // Cleared before the report, so that a listener may reconnect from OnDisconnected; if that
    // attempt fails at once, its own cause is kept for the next frame.
    unreportedDisconnect_.reset();
    ReportToListeners([cause](NetworkListener& listener) { listener.OnDisconnected(cause); });
  }
  // paused_ is asked again before each message, so a listener that pauses the client keeps the
  // rest queued in order.
  while (!paused_ && !incoming_.empty()) {
    std::vector<std::uint8_t> bytes = std::move(incoming_.front());
    incoming_.pop_front();
    // The message leaves the queue and the byte count before it is dispatched, because a refusal
    // by the server empties both; subtracting afterwards would wrap the count below zero.
    queuedBytes_ -= bytes.size();
    if (std::optional<ServerMessage> message = DecodeServerMessage(bytes)) Dispatch(*message);
    else Refuse(0, Refusal::Malformed);
  }
  if (!inRoom_) return;
  sinceLastSend_ += seconds;
  if (sinceLastSend_ + 1e-6f < sendInterval_) return;
  // Keeps the remainder but sends once, however many intervals have passed: at an interval of
  // 0.05, a total of 0.12 leads to one send and leaves 0.02.
  sinceLastSend_ = std::fmod(sinceLastSend_, sendInterval_);
  SendStreams();
}

void RoomClient::Dispatch(const ServerMessage& message) {
  std::visit(
      [this](const auto& held) {
        using M = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<M, WelcomeMessage>) {
          // Ready is set before the report, so a listener can ask for a room from inside
          // OnConnectedToMaster.
          state_ = State::Ready;
          ReportToListeners([](NetworkListener& listener) { listener.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, RefusedMessage>) {
          spdlog::error("network: the server refused us: {}", held.reason);
          CloseTransport();
          TransportLost(DisconnectCause::Refused);
        } else if constexpr (std::is_same_v<M, JoinRandomFailedMessage>) {
          ReportToListeners([&held](NetworkListener& listener) { listener.OnJoinRandomFailed(held.code, held.message); });
        } else if constexpr (std::is_same_v<M, JoinFailedMessage>) {
          ReportToListeners([&held](NetworkListener& listener) { listener.OnJoinRoomFailed(held.code, held.message); });
        } else if constexpr (std::is_same_v<M, JoinedMessage>) {
          EnterRoom(held);
        } else if constexpr (std::is_same_v<M, PlayerEnteredMessage>) {
          if (!inRoom_) return;
          NetworkPlayer player{held.player.actorNumber, CleanPlayerName(held.player.nickname)};
          players_.push_back(player);
          ReportToListeners([&player](NetworkListener& listener) { listener.OnPlayerEnteredRoom(player); });
        } else if constexpr (std::is_same_v<M, PlayerLeftMessage>) {
          if (!inRoom_) return;
          NetworkPlayer player{held.player.actorNumber, CleanPlayerName(held.player.nickname)};
          // Matched by actor number, since two players may have the same name.
          std::erase_if(players_, [&player](const NetworkPlayer& inside) { return inside.actorNumber == player.actorNumber; });
          // The new master is stored first, so listeners and OwnerOf already see it when the
          // departure is reported.
          masterActor_ = held.masterActor;
          ReportToListeners([&player](NetworkListener& listener) { listener.OnPlayerLeftRoom(player); });
        } else if constexpr (std::is_same_v<M, CallMessage>) {
          if (inRoom_) InvokeLocally(held.viewId, held.method, held.args, held.senderActor);
        } else if constexpr (std::is_same_v<M, StreamMessage>) {
          if (inRoom_) ReadStream(held);
        }
      },
      message);
}

void RoomClient::EnterRoom(const JoinedMessage& joined) {
  inRoom_ = true;
  roomName_ = joined.roomName;
  localActor_ = joined.actorNumber;
  masterActor_ = joined.masterActor;
  players_.clear();
  // Names come from other players: only clean ones reach the listeners.
  for (const PlayerEntry& entry : joined.players) players_.push_back({entry.actorNumber, CleanPlayerName(entry.nickname)});
  properties_ = RoomProperties(joined.properties.begin(), joined.properties.end());
  roomVisible_ = roomOpen_ = true;
  // Starts at 1 because CheckCall refuses a spawned id that is a whole multiple of
  // kViewIdsPerActor.
  nextViewNumber_ = 1;
  sinceLastSend_ = 0;
  // Used spawn ids and call counts hold for one room; kept longer, they would block the spawns of
  // the next duel.
  spawnedViewIds_.clear();
  callsBySender_.clear();
  // Reported last, when the players, properties and id counter are ready for a listener that
  // spawns at once.
  ReportToListeners([](NetworkListener& listener) { listener.OnJoinedRoom(); });
}

// views_ is left as it is; UnregisterView takes the entries out.
void RoomClient::ForgetRoom() {
  inRoom_ = false;
  roomName_.clear();
  localActor_ = masterActor_ = 0;
  players_.clear();
  properties_.clear();
}

void RoomClient::Received(std::vector<std::uint8_t> bytes) {
  // A message that would pass the limit is dropped whole, and those already queued stay. The limit
  // also covers what piles up while the client is paused.
  if (queuedBytes_ + bytes.size() > kMaxQueuedBytes) {
    Refuse(0, Refusal::QueueFull);
    return;
  }
  queuedBytes_ += bytes.size();
  peakQueuedBytes_ = std::max(peakQueuedBytes_, queuedBytes_);
  incoming_.push_back(std::move(bytes));
}

NetworkView* RoomClient::FindView(int viewId) const {
  auto found = views_.find(viewId);
  return found == views_.end() ? nullptr : found->second.Get();
}

int RoomClient::OwnerOf(const NetworkView& view) const {
  // An owner of 0 stands for whoever is master now, so such an object changes hands when the
  // master leaves.
  return view.ownerActor() == 0 ? masterActor_ : view.ownerActor();
}

void RoomClient::Refuse(int sender, Refusal kind) {
  // The count goes up for each refusal, including those that are not logged. Sender 0 is used
  // where no actor is known, as for a malformed message.
  ++refusals_.byKind[static_cast<std::size_t>(kind)];
  // Once per sender and kind: a flood of refused calls must not become a flood of log lines.
  if (loggedRefusals_.insert({sender, kind}).second) {
    spdlog::warn("network: dropped {} from actor {}; more of the kind are dropped without a word", RefusalName(kind),
                 sender);
  }
}

// Checks without recording anything; InvokeLocally does the counting after acceptance, so a
// refused call uses up neither a turn nor a view id.
std::optional<Refusal> RoomClient::CheckCall(const RemoteCallRule& rule, const NetworkView& view,
                                             std::span<const MethodArg> args, int sender) const {
  const bool senderMay = rule.from == CallSender::AnyPeer  ? sender != 0
                         : rule.from == CallSender::Master ? sender == masterActor_
                                                           : sender == OwnerOf(view);
  if (!senderMay) return Refusal::WrongSender;
  if (args.size() != rule.argCount) return Refusal::WrongArguments;
  if (rule.maxPerSender > 0) {
    auto made = callsBySender_.find({sender, std::string(rule.method)});
    // With a limit of 1, the first call finds no entry and passes; the second finds 1 and is
    // refused. A limit of 0 means no limit.
    if (made != callsBySender_.end() && made->second >= rule.maxPerSender) return Refusal::TooMany;
  }
  if (rule.spawnsView) {
    const int spawned = args.empty() ? 0 : detail::ConvertArg<int>(args[0]);
    // The id must lie in the sender's own block: for actor 2, above 2 * kViewIdsPerActor and below
    // 3 * kViewIdsPerActor. A call without arguments gives 0 and fails here.
    const bool inRange = spawned > 0 && spawned / kViewIdsPerActor == sender && spawned % kViewIdsPerActor != 0;
    if (!inRange) return Refusal::SpawnOutOfRange;
    // An id stays used for the rest of the room, even after its object is destroyed.
    if (spawnedViewIds_.contains(spawned) || FindView(spawned) != nullptr) return Refusal::SpawnOfTakenView;
  }
  return std::nullopt;
}

void RoomClient::InvokeLocally(int viewId, const std::string& method, std::span<const MethodArg> args, int sender) {
  NetworkView* view = FindView(viewId);
  if (view == nullptr) {
    Refuse(sender, Refusal::NoSuchView);
    return;
  }
  // The called method may add or destroy components, so hold them by handle.
  std::vector<Handle<Component>> receivers;
  // The first matching rule decides for the whole object, so components on one object that list
  // the same method should list it with the same rule.
  std::optional<RemoteCallRule> rule;
  for (const auto& component : view->gameObject().components()) {
    const auto* receiver = dynamic_cast<const RemoteCallReceiver*>(component.get());
    if (receiver == nullptr) continue;
    for (const RemoteCallRule& listed : receiver->RemoteCalls()) {
      if (listed.method != method) continue;
      if (!rule) rule = listed;
      receivers.emplace_back(component.get());
      break;
    }
  }
  if (!rule) {
    Refuse(sender, Refusal::NotARemoteCall);
    return;
  }
  if (std::optional<Refusal> refused = CheckCall(*rule, *view, args, sender)) {
    Refuse(sender, *refused);
    return;
  }
  // Recorded before the method runs, so a repeat made from inside it is already refused.
  if (rule->spawnsView) spawnedViewIds_.insert(detail::ConvertArg<int>(args[0]));
  if (rule->maxPerSender > 0) ++callsBySender_[{sender, method}];
  // A called method may make another local call; putting the outer sender back afterwards keeps
  // callSender_ right for the receivers still to come.
  const int outerSender = std::exchange(callSender_, sender);
  for (const Handle<Component>& receiver : receivers) {
    if (Component* component = receiver.Get()) component->CallMethod(method, args);
  }
  callSender_ = outerSender;
}

void RoomClient::ReadStream(const StreamMessage& stream) {
  NetworkView* view = FindView(stream.viewId);
  if (view == nullptr) {
    Refuse(stream.senderActor, Refusal::NoSuchView);
    return;
  }
  // Only the owner writes an object's state; nobody writes this device's own objects.
  if (view->isMine() || stream.senderActor != OwnerOf(*view)) {
    Refuse(stream.senderActor, Refusal::WrongSender);
    return;
  }
  StateStream reading(stream.values);
  // The serializers share one stream and read on from where the previous one stopped, so their
  // order must match the order in which SendStreams wrote them.
  for (StateSerializer* serializer : view->ObservedSerializers()) serializer->SerializeState(reading);
}

void RoomClient::SendStreams() {
  // The views are gathered first, so a serializer that adds or removes a view cannot disturb the
  // walk over views_.
  std::vector<Handle<NetworkView>> owned;
  for (const auto& [viewId, handle] : views_) {
    NetworkView* view = handle.Get();
    if (view != nullptr && view->isActiveAndEnabled() && view->isMine()) owned.push_back(handle);
  }
  for (const Handle<NetworkView>& handle : owned) {
    NetworkView* view = handle.Get();
    if (view == nullptr) continue;
    StateStream writing;
    for (StateSerializer* serializer : view->ObservedSerializers()) serializer->SerializeState(writing);
    // A writer with nothing to say (a dead character) sends nothing, and its mirror keeps the last state.
    if (writing.values().empty()) continue;
    Send(SendStreamMessage{view->viewId(), writing.values()}, Channel::Stream);
  }
}

void RoomClient::Send(const ClientMessage& message, Channel channel) { SendToServer(channel, Encode(message)); }

}  // namespace tarvolo
