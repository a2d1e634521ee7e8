#include "duel/room_client.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/game_object.h"

namespace tarvolo {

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

void RoomClient::Disconnect() {
  if (state_ == State::Idle) return;
  CloseTransport();
  TransportLost(DisconnectCause::ClientRequest);
}

void RoomClient::TransportOpened() { Send(HelloMessage{kRoomProtocolVersion, gameVersion_, nickname_}); }

void RoomClient::TransportLost(DisconnectCause cause) {
  state_ = State::Idle;
  ForgetRoom();
  // What was still queued belongs to the connection that is gone.
  incoming_.clear();
  unreportedDisconnect_ = cause;
}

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

bool RoomClient::LeaveRoom() {
  if (!inRoom_) return false;
  Send(LeaveRoomMessage{});
  ForgetRoom();
  return true;
}

void RoomClient::SetRoomVisible(bool visible) {
  roomVisible_ = visible;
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
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) report(*listener);
  }
}

int RoomClient::AllocateViewId() {
  if (!inRoom_) return 0;
  if (nextViewNumber_ >= kViewIdsPerActor) {
    spdlog::error("network: no view ids left for actor {}", localActor_);
    return 0;
  }
  return localActor_ * kViewIdsPerActor + nextViewNumber_++;
}

void RoomClient::RegisterView(NetworkView& view) { views_[view.viewId()] = Handle<NetworkView>(&view); }

void RoomClient::UnregisterView(NetworkView& view) {
  auto found = views_.find(view.viewId());
  if (found != views_.end() && found->second == &view) views_.erase(found);
}

void RoomClient::Call(int viewId, std::string_view method, CallTarget target, std::vector<MethodArg> args) {
  if (target == CallTarget::All) InvokeLocally(viewId, std::string(method), args);
  if (!inRoom_) return;
  CallTarget sent = target == CallTarget::All ? CallTarget::Others : target;
  Send(SendCallMessage{static_cast<std::int32_t>(sent), viewId, std::string(method), std::move(args)});
}

void RoomClient::SetSendRate(int updatesPerSecond) { sendInterval_ = 1.0f / static_cast<float>(std::max(1, updatesPerSecond)); }

void RoomClient::AfterUpdate(Engine& engine) {
  float seconds = engine.time().unscaledDeltaTime;
  if (state_ != State::Idle) PollTransport(seconds);
  if (unreportedDisconnect_) {
    DisconnectCause cause = *unreportedDisconnect_;
    unreportedDisconnect_.reset();
    ReportToListeners([cause](NetworkListener& listener) { listener.OnDisconnected(cause); });
  }
  while (!paused_ && !incoming_.empty()) {
    std::vector<std::uint8_t> bytes = std::move(incoming_.front());
    incoming_.pop_front();
    if (std::optional<ServerMessage> message = DecodeServerMessage(bytes)) Dispatch(*message);
    else spdlog::warn("network: dropped a malformed message of {} bytes", bytes.size());
  }
  if (!inRoom_) return;
  sinceLastSend_ += seconds;
  if (sinceLastSend_ + 1e-6f < sendInterval_) return;
  sinceLastSend_ = std::fmod(sinceLastSend_, sendInterval_);
  SendStreams();
}

void RoomClient::Dispatch(const ServerMessage& message) {
  std::visit(
      [this](const auto& held) {
        using M = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<M, WelcomeMessage>) {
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
          NetworkPlayer player{held.player.actorNumber, held.player.nickname};
          players_.push_back(player);
          ReportToListeners([&player](NetworkListener& listener) { listener.OnPlayerEnteredRoom(player); });
        } else if constexpr (std::is_same_v<M, PlayerLeftMessage>) {
          if (!inRoom_) return;
          NetworkPlayer player{held.player.actorNumber, held.player.nickname};
          std::erase_if(players_, [&player](const NetworkPlayer& inside) { return inside.actorNumber == player.actorNumber; });
          masterActor_ = held.masterActor;
          ReportToListeners([&player](NetworkListener& listener) { listener.OnPlayerLeftRoom(player); });
        } else if constexpr (std::is_same_v<M, CallMessage>) {
          if (inRoom_) InvokeLocally(held.viewId, held.method, held.args);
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
  for (const PlayerEntry& entry : joined.players) players_.push_back({entry.actorNumber, entry.nickname});
  properties_ = RoomProperties(joined.properties.begin(), joined.properties.end());
  roomVisible_ = roomOpen_ = true;
  nextViewNumber_ = 1;
  sinceLastSend_ = 0;
  ReportToListeners([](NetworkListener& listener) { listener.OnJoinedRoom(); });
}

void RoomClient::ForgetRoom() {
  inRoom_ = false;
  roomName_.clear();
  localActor_ = masterActor_ = 0;
  players_.clear();
  properties_.clear();
}

void RoomClient::InvokeLocally(int viewId, const std::string& method, std::span<const MethodArg> args) {
  auto found = views_.find(viewId);
  NetworkView* view = found == views_.end() ? nullptr : found->second.Get();
  if (view == nullptr) {
    spdlog::debug("network: call '{}' for view {}, which is not here", method, viewId);
    return;
  }
  // The called method may add or destroy components, so hold them by handle.
  std::vector<Handle<Component>> receivers;
  for (const auto& component : view->gameObject().components()) {
    if (component->methodTable().Find(method) != nullptr) receivers.emplace_back(component.get());
  }
  if (receivers.empty()) spdlog::warn("network: no component of view {} has a method '{}'", viewId, method);
  for (const Handle<Component>& receiver : receivers) {
    if (Component* component = receiver.Get()) component->CallMethod(method, args);
  }
}

void RoomClient::ReadStream(const StreamMessage& stream) {
  auto found = views_.find(stream.viewId);
  NetworkView* view = found == views_.end() ? nullptr : found->second.Get();
  if (view == nullptr || view->isMine()) return;
  StateStream reading(stream.values);
  for (StateSerializer* serializer : view->ObservedSerializers()) serializer->SerializeState(reading);
}

void RoomClient::SendStreams() {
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
