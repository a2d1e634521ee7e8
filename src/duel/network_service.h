// The room-based networking service as the game sees it: connect, meet another player in a
// room, and exchange remote calls and state streams on network views. Everything the service
// reports is delivered on the engine's main thread by its pump, which runs once per frame as
// an engine system (so it lives across scene loads).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/method_table.h"
#include "server/room_protocol.h"

namespace tarvolo {

/// Room properties: small numbers and texts by key.
using RoomProperties = std::map<std::string, MethodArg, std::less<>>;

/// Who receives a remote call.
enum class CallTarget : std::int32_t {
  All = 0,             // everyone in the room; the sender runs it at once, locally
  Others = 1,          // everyone but the sender
  OthersBuffered = 2,  // as Others, and the room keeps it for players who join later
};

enum class DisconnectCause {
  ClientRequest,      // Disconnect() was called
  ServerUnreachable,  // the connection could not be made
  ConnectionLost,     // the server stopped answering or closed the connection
  Refused,            // the server turned the client away (an unknown protocol)
};

struct RoomOptions {
  bool isVisible = true;  // listed in the lobby and found by a random join
  bool isOpen = true;     // accepts joiners
  int maxPlayers = 2;     // 0: no limit
  RoomProperties customProperties;
  /// The keys of customProperties the lobby's room list shows; the others are seen inside only.
  std::vector<std::string> lobbyProperties;
};

struct NetworkPlayer {
  int actorNumber = 0;  // 1, 2, ... in the order players entered the room
  std::string nickname;
};

/// Receives the service's reports. Register with AddListener and remove the listener before
/// it goes away (components: in OnDisable / OnDestroy).
class NetworkListener {
 public:
  virtual ~NetworkListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  /// Also after CreateRoom: the creator joins the room it made.
  virtual void OnJoinedRoom() {}
  virtual void OnPlayerEnteredRoom(const NetworkPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(const NetworkPlayer& /*player*/) {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

/// The values of one state-stream update. The owner's components write, in order; the mirror's
/// components read the same values in the same order. A read of the wrong kind or past the
/// last value answers false and leaves `out` as it was (and so does every read after it).
class StateStream {
 public:
  /// A stream to write into.
  StateStream() = default;
  /// A stream that reads the given values.
  explicit StateStream(std::vector<MethodArg> received) : values_(std::move(received)), writing_(false) {}

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }

  void Write(int value) { values_.emplace_back(value); }
  void Write(float value) { values_.emplace_back(value); }
  void Write(Vector3 value) { values_.emplace_back(value); }
  void Write(Quaternion value) { values_.emplace_back(value); }
  void Write(std::string value) { values_.emplace_back(std::move(value)); }

  bool Read(int& out) { return ReadAs(out); }
  bool Read(float& out) { return ReadAs(out); }
  bool Read(Vector3& out) { return ReadAs(out); }
  bool Read(Quaternion& out) { return ReadAs(out); }
  bool Read(std::string& out) { return ReadAs(out); }

  const std::vector<MethodArg>& values() const { return values_; }

 private:
  template <class T>
  bool ReadAs(T& out) {
    if (failed_ || next_ >= values_.size() || !std::holds_alternative<T>(values_[next_])) {
      failed_ = true;
      return false;
    }
    out = std::get<T>(values_[next_++]);
    return true;
  }

  std::vector<MethodArg> values_;
  std::size_t next_ = 0;
  bool writing_ = true;
  bool failed_ = false;
};

/// A component whose state crosses the network on its object's NetworkView.
class StateSerializer {
 public:
  virtual ~StateSerializer() = default;
  /// Writes (on the owner's device) or reads (on a mirror) this component's state.
  virtual void SerializeState(StateStream& stream) = 0;
};

/// Who may send a remote call on a view, as the server stamps the sender.
enum class CallSender {
  ViewOwner,  // the player whose range the view id is in (the room's master for scene views)
  Master,     // the room's master client
  AnyPeer,    // any member of the room
};

/// One remote call a networked component accepts from the network.
struct RemoteCallRule {
  std::string_view method;
  std::size_t argCount = 0;
  CallSender from = CallSender::ViewOwner;
  /// The first argument is the view id of a new object of the sender: it must lie in the
  /// sender's range and never have been used in this room.
  bool spawnsView = false;
  /// How many of these calls one sender may have run in a room; 0: no limit.
  int maxPerSender = 0;
};

/// A component that the network can call. Only the calls it lists run when they come from
/// another device; every other method of its table stays local (delayed calls, buttons).
class RemoteCallReceiver {
 public:
  virtual ~RemoteCallReceiver() = default;
  virtual std::span<const RemoteCallRule> RemoteCalls() const = 0;
};

/// Why a message from another device was dropped.
enum class Refusal : std::size_t {
  NotARemoteCall,   // no component of the view lists the method
  WrongSender,      // the sender may not send it on that view
  WrongArguments,   // not the number of arguments the call takes
  NoSuchView,       // nothing here has that view id (yet, or any more)
  SpawnOutOfRange,  // a spawn with a view id outside the sender's range
  SpawnOfTakenView, // a spawn with a view id used before in this room
  TooMany,          // more of that call than one sender may make
  QueueFull,        // more arrived while paused than this device keeps
  Malformed,        // not one well-formed message from the server
  kCount,
};

/// Counts of what was dropped, by kind.
struct Refusals {
  std::array<std::size_t, static_cast<std::size_t>(Refusal::kCount)> byKind{};
  std::size_t Of(Refusal kind) const { return byKind[static_cast<std::size_t>(kind)]; }
  std::size_t total() const;
};

const char* RefusalName(Refusal kind);


class NetworkService;

/// The network identity of an object. Remote calls sent on its view id run the method of that
/// name on every component of this object that has it; state streams go to the components it
/// observes (by default every StateSerializer component of the object).
class NetworkView : public Component {
  TARVOLO_COMPONENT(NetworkView)

 public:
  int viewId() const { return viewId_; }
  /// Gives the view its id and registers it with the engine's networking service; 0 unregisters.
  /// False when another live view holds the id: this view then has none.
  bool SetViewId(int viewId);
  /// The actor whose device owns this object; 0 for a scene object.
  int ownerActor() const { return viewId_ / kViewIdsPerActor; }
  /// True when this device writes the object's state stream.
  bool isMine() const;

  /// Observes `component` instead of the default; it must be a StateSerializer.
  void Observe(Component& component);
  /// The serializers of this view, in the order they write and read.
  std::vector<StateSerializer*> ObservedSerializers() const;

  /// Sends a remote call on this view.
  void RPC(std::string_view method, CallTarget target, std::vector<MethodArg> args = {});

  bool wantsUpdates() const override { return false; }
  void Awake() override;
  void OnDestroy() override;

 private:
  NetworkService* Service() const;

  int viewId_ = 0;
  bool registered_ = false;
  std::vector<Handle<Component>> observed_;
};

/// The networking service. One per engine, installed as an engine system; reach it with Of().
class NetworkService : public EngineSystem {
 public:
  /// The engine's networking service, or nullptr when none was installed.
  static NetworkService* Of(Engine& engine);

  // --- connection ------------------------------------------------------------------------
  virtual void SetNickname(std::string nickname) = 0;
  virtual const std::string& nickname() const = 0;
  /// Clients of different game versions never meet in a room.
  virtual void SetGameVersion(std::string version) = 0;
  /// Connects to the server of the stored settings; OnConnectedToMaster follows, or
  /// OnDisconnected. False when a connection is already open or being made.
  virtual bool ConnectUsingSettings() = 0;
  /// Leaves any room and closes the connection; OnDisconnected(ClientRequest) follows.
  virtual void Disconnect() = 0;
  /// Connected to the server and ready for room operations.
  virtual bool isConnected() const = 0;

  // --- rooms -----------------------------------------------------------------------------
  /// Joins any open, visible room with a free place; OnJoinedRoom or OnJoinRandomFailed follows.
  virtual bool JoinRandomRoom() = 0;
  /// Creates a room and joins it; an empty name lets the server pick a unique one.
  virtual bool CreateRoom(std::string name, RoomOptions options) = 0;
  /// Joins the room of that name; OnJoinedRoom or OnJoinRoomFailed follows.
  virtual bool JoinRoom(std::string name) = 0;
  /// Leaves the room; the connection stays and OnConnectedToMaster follows.
  virtual bool LeaveRoom() = 0;
  virtual bool inRoom() const = 0;
  virtual const std::string& roomName() const = 0;
  /// The creator of the room, or the player who stayed when the master left.
  virtual bool isMasterClient() const = 0;
  /// This client's actor number in its room; 0 outside a room.
  virtual int localActor() const = 0;
  /// Everyone in the room, this client included, by actor number.
  virtual std::vector<NetworkPlayer> players() const = 0;
  virtual const RoomProperties& roomProperties() const = 0;
  virtual void SetRoomVisible(bool visible) = 0;
  virtual void SetRoomOpen(bool open) = 0;

  // --- listeners -------------------------------------------------------------------------
  virtual void AddListener(NetworkListener& listener) = 0;
  virtual void RemoveListener(NetworkListener& listener) = 0;

  // --- views, calls and streams -----------------------------------------------------------
  /// A view id for a new object of the local player; 0 outside a room.
  virtual int AllocateViewId() = 0;
  /// Called by NetworkView; false (and nothing registered) when another live view has the id.
  virtual bool RegisterView(NetworkView& view) = 0;
  virtual void UnregisterView(NetworkView& view) = 0;
  /// Runs `method` with `args` on the object with `viewId` on the target devices.
  virtual void Call(int viewId, std::string_view method, CallTarget target, std::vector<MethodArg> args) = 0;
  /// While a remote call runs: the actor who sent it, as the server stamped it (this client's
  /// own actor for a call to All it runs itself); 0 otherwise.
  virtual int callSender() const = 0;
  /// What this client dropped from other devices, by kind.
  virtual const Refusals& refusals() const = 0;
  /// The most bytes of messages this client has held at once, waiting to be dispatched.
  virtual std::size_t peakQueuedBytes() const = 0;
  /// How many state-stream updates per second each owned view sends (20 by default).
  virtual void SetSendRate(int updatesPerSecond) = 0;

  /// While paused, incoming room messages (reports, calls, stream updates) wait in arrival order
  /// and are delivered on resume; a disconnect is still reported.
  virtual void SetDispatchPaused(bool paused) = 0;
  virtual bool isDispatchPaused() const = 0;
};

}  // namespace tarvolo
