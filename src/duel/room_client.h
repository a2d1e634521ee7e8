// The client side of the room service, whatever carries its messages: the connection state,
// the room the client is in, its listeners and network views, the queue that dispatching
// pauses, and the pump that runs once per frame after the updates. The loopback network and
// the ENet client only move encoded messages.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "duel/network_service.h"
#include "server/room_protocol.h"

namespace tarvolo {

class RoomClient : public NetworkService {
 public:
  void SetNickname(std::string nickname) override { nickname_ = std::move(nickname); }
  const std::string& nickname() const override { return nickname_; }
  void SetGameVersion(std::string version) override { gameVersion_ = std::move(version); }
  bool ConnectUsingSettings() override;
  void Disconnect() override;
  bool isConnected() const override { return state_ == State::Ready; }

  bool JoinRandomRoom() override;
  bool CreateRoom(std::string name, RoomOptions options) override;
  bool JoinRoom(std::string name) override;
  bool LeaveRoom() override;
  bool inRoom() const override { return inRoom_; }
  const std::string& roomName() const override { return roomName_; }
  bool isMasterClient() const override { return inRoom_ && localActor_ == masterActor_; }
  int localActor() const override { return localActor_; }
  std::vector<NetworkPlayer> players() const override { return players_; }
  const RoomProperties& roomProperties() const override { return properties_; }
  void SetRoomVisible(bool visible) override;
  void SetRoomOpen(bool open) override;

  void AddListener(NetworkListener& listener) override;
  void RemoveListener(NetworkListener& listener) override;

  int AllocateViewId() override;
  bool RegisterView(NetworkView& view) override;
  void UnregisterView(NetworkView& view) override;
  void Call(int viewId, std::string_view method, CallTarget target, std::vector<MethodArg> args) override;
  void SetSendRate(int updatesPerSecond) override;
  int callSender() const override { return callSender_; }
  const Refusals& refusals() const override { return refusals_; }
  std::size_t peakQueuedBytes() const override { return peakQueuedBytes_; }

  /// The most bytes of messages held while dispatching is paused; more are dropped. The
  /// server's limits per player keep an honest room far below it.
  static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

  void SetDispatchPaused(bool paused) override { paused_ = paused; }
  bool isDispatchPaused() const override { return paused_; }

  /// The pump: takes in what arrived, delivers it unless paused, and sends the state streams
  /// of the local player's views when their time has come.
  void AfterUpdate(Engine& engine) override;

 protected:
  /// Starts connecting; the transport answers later with TransportOpened or TransportLost.
  /// False when the connection cannot even be started.
  virtual bool OpenTransport() = 0;
  /// Closes the connection at once; no TransportLost follows.
  virtual void CloseTransport() = 0;
  virtual void SendToServer(Channel channel, std::vector<std::uint8_t> bytes) = 0;
  /// Moves what arrived since the last frame into Received; the frame lasted `seconds`.
  virtual void PollTransport(float seconds) = 0;

  void TransportOpened();
  void TransportLost(DisconnectCause cause);
  void Received(std::vector<std::uint8_t> bytes);

 private:
  enum class State { Idle, Connecting, Ready };

  void Send(const ClientMessage& message, Channel channel = Channel::Reliable);
  void Dispatch(const ServerMessage& message);
  void EnterRoom(const JoinedMessage& joined);
  void ForgetRoom();
  /// Runs a remote call from `sender` if a component of the view lists it and the sender may
  /// make it; otherwise drops and counts it.
  void InvokeLocally(int viewId, const std::string& method, std::span<const MethodArg> args, int sender);
  /// Why a call that `rule` allows may still not run, or nothing when it may.
  std::optional<Refusal> CheckCall(const RemoteCallRule& rule, const NetworkView& view,
                                   std::span<const MethodArg> args, int sender) const;
  /// The actor who may send what a view's owner sends: its owner, or the master for scene views.
  int OwnerOf(const NetworkView& view) const;
  NetworkView* FindView(int viewId) const;
  void Refuse(int sender, Refusal kind);
  void ReadStream(const StreamMessage& stream);
  void SendStreams();
  /// Calls `report` on every listener still registered when its turn comes.
  template <class Report>
  void ReportToListeners(Report report);

  std::string nickname_;
  std::string gameVersion_;
  State state_ = State::Idle;
  std::optional<DisconnectCause> unreportedDisconnect_;

  bool inRoom_ = false;
  std::string roomName_;
  int localActor_ = 0;
  int masterActor_ = 0;
  std::vector<NetworkPlayer> players_;
  RoomProperties properties_;
  bool roomVisible_ = true;
  bool roomOpen_ = true;
  int nextViewNumber_ = 1;

  std::vector<NetworkListener*> listeners_;
  std::map<int, Handle<NetworkView>> views_;
  std::deque<std::vector<std::uint8_t>> incoming_;
  std::size_t queuedBytes_ = 0;
  std::size_t peakQueuedBytes_ = 0;
  int callSender_ = 0;
  // Per room: view ids spawned from the network, and how many calls of each limited kind
  // each sender has made.
  std::set<int> spawnedViewIds_;
  std::map<std::pair<int, std::string>, int> callsBySender_;
  Refusals refusals_;
  std::set<std::pair<int, Refusal>> loggedRefusals_;
  bool paused_ = false;
  float sendInterval_ = 1.0f / 20.0f;
  float sinceLastSend_ = 0;
};

}  // namespace tarvolo
