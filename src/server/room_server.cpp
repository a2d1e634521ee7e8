/*
 * Runs the rooms: takes messages from connections, keeps who is in which room, and passes calls
 * and streams between the members. Each message goes through the rate limit, the size cap,
 * decoding and the greeting check before Handle picks the method for its type. Joins of every kind
 * end in Enter and departures of every kind in Leave; these two keep the client's room and actor,
 * the member list, the master and the kept calls in step. Rooms live in a map by name, with a
 * second list of the names in order of creation. Leaderboard requests go to the board keeper, when
 * there is one.
 */
#include "server/room_server.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "server/peer_text.h"

namespace tarvolo {

namespace {
// Texts a client names itself and its rooms with.
constexpr std::size_t kMaxGameVersionChars = 16;
constexpr std::size_t kMaxRoomNameChars = 32;

// A limit of 0 or below means none. With maxPlayers 2, one member leaves a place free and two fill
// the room.
bool IsFull(const RoomSetup& setup, std::size_t members) {
  return setup.maxPlayers > 0 && members >= static_cast<std::size_t>(setup.maxPlayers);
}

// A steady clock, so that setting the system time neither refills the rate buckets nor moves the
// window for posts.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// An empty clock is replaced by SteadySeconds; an empty closer is allowed, as Close tests for it.
RoomServer::RoomServer(Sender sender, Closer closer, Clock clock, ServerCaps caps)
    : send_(std::move(sender)),
      close_(std::move(closer)),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      caps_(caps),
      limiter_(caps.rate) {}

void RoomServer::OnConnected(ConnectionId connection) { clients_[connection] = Client{}; }

// Leave comes before the erase because it needs the client's room, actor and nickname to tell the
// others. An unknown id changes nothing, so a second call for the same connection does no harm.
void RoomServer::OnDisconnected(ConnectionId connection) {
  auto found = clients_.find(connection);
  if (found == clients_.end()) return;
  Leave(connection, found->second);
  clients_.erase(found);
  limiter_.Forget(connection);
  log_.Forget(connection);
}

// The room state goes first, so the other members hear of the leave before the transport closes
// the connection. The client entry is gone afterwards, and a caller must not use a reference or
// iterator to it.
void RoomServer::Close(ConnectionId connection) {
  OnDisconnected(connection);
  if (close_) close_(connection);
}

void RoomServer::OnMessage(ConnectionId connection, std::span<const std::uint8_t> bytes) {
  auto client = clients_.find(connection);
  if (client == clients_.end()) return;
  // Over the limit the player is out, and the other player wins as when an opponent leaves.
  // A message longer than the cap is dropped unread, so only the cap counts against the rate.
  if (!limiter_.Admit(connection, std::min(bytes.size(), caps_.messageBytes), clock_())) {
    log_.Warn(connection, PeerFault::OverRateLimit, "closed after {} bytes", bytes.size());
    Close(connection);
    return;
  }
  if (bytes.size() > caps_.messageBytes) {
    log_.Warn(connection, PeerFault::TooLarge, "{} bytes", bytes.size());
    return;
  }
  std::optional<ClientMessage> message = DecodeClientMessage(bytes);
  if (!message) {
    log_.Warn(connection, PeerFault::Malformed, "{} bytes", bytes.size());
    return;
  }
  // Until a hello with the right protocol has been accepted, the client has no version or nickname
  // to match rooms with, so everything else is dropped without an answer.
  if (!client->second.greeted && !std::holds_alternative<HelloMessage>(*message)) {
    log_.Warn(connection, PeerFault::BeforeHello, "message kind {}", message->index());
    return;
  }
  Handle(connection, client->second, *message);
}

// The branch is chosen at compile time for each alternative. The last one serves calls and streams
// through the two Relay overloads, so a new message type needs a branch here or a Relay of its own
// to compile.
void RoomServer::Handle(ConnectionId connection, Client& client, const ClientMessage& message) {
  std::visit(
      [&](const auto& held) {
        using M = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<M, HelloMessage>) Greet(connection, client, held);
        else if constexpr (std::is_same_v<M, JoinRandomMessage>) JoinRandom(connection, client);
        else if constexpr (std::is_same_v<M, CreateRoomMessage>) Create(connection, client, held.setup);
        else if constexpr (std::is_same_v<M, JoinRoomMessage>) JoinNamed(connection, client, held.name);
        else if constexpr (std::is_same_v<M, LeaveRoomMessage>) {
          // Outside a room a leave gets no answer. After a real one the client gets the same
          // welcome as after its hello.
          if (client.room.empty()) return;
          Leave(connection, client);
          Send(connection, WelcomeMessage{});
        } else if constexpr (std::is_same_v<M, SetRoomFlagsMessage>) {
          if (Room* room = RoomOf(client)) {
            // The flags affect later arrivals only; members stay. A closed room refuses both ways
            // of joining, while a hidden one is just left out of random joins and the lobby and
            // can still be joined by name.
            room->setup.isVisible = held.isVisible;
            room->setup.isOpen = held.isOpen;
          }
        } else if constexpr (std::is_same_v<M, SignInMessage>) SignIn(connection, client, held);
        else if constexpr (std::is_same_v<M, PostScoreMessage>) PostScore(connection, client, held);
        else if constexpr (std::is_same_v<M, BoardRequestMessage>) SendStandings(connection, held);
        else {
          Relay(connection, client, held);
        }
      },
      message);
}

void RoomServer::Greet(ConnectionId connection, Client& client, const HelloMessage& hello) {
  // A refused hello leaves the client as it was, and the connection stays open.
  if (hello.protocolVersion != kRoomProtocolVersion) {
    Send(connection, RefusedMessage{"protocol " + std::to_string(hello.protocolVersion) + " is not spoken here"});
    return;
  }
  // A repeated hello may change the nickname and version. Leaving first lets the others hear of
  // the leave under the old name, and keeps a client out of a room of another version.
  if (!client.room.empty()) Leave(connection, client);
  client.greeted = true;
  client.gameVersion = CleanPeerText(hello.gameVersion, kMaxGameVersionChars);
  client.nickname = CleanPlayerName(hello.nickname);
  Send(connection, WelcomeMessage{});
}

// Rooms are tried in order of creation, so the oldest one that fits fills up first.
void RoomServer::JoinRandom(ConnectionId connection, Client& client) {
  if (!client.room.empty()) {
    Send(connection, JoinRandomFailedMessage{join_error::kNotAllowed, "Already in a room."});
    return;
  }
  for (const std::string& name : roomOrder_) {
    // The lookup needs no check because the list and the map hold the same names: Create adds to
    // both and Leave removes from both.
    Room& room = rooms_.find(name)->second;
    if (room.gameVersion != client.gameVersion || !room.setup.isVisible || !room.setup.isOpen) continue;
    if (IsFull(room.setup, room.members.size())) continue;
    Enter(connection, client, room);
    return;
  }
  Send(connection, JoinRandomFailedMessage{join_error::kNoMatchFound, "No match found"});
}

void RoomServer::Create(ConnectionId connection, Client& client, RoomSetup setup) {
  if (!client.room.empty()) {
    Send(connection, JoinFailedMessage{join_error::kNotAllowed, "Already in a room."});
    return;
  }
  setup.name = CleanPeerText(setup.name, kMaxRoomNameChars);
  // Tested after cleaning, so a name made up only of blanks or control characters also gets a
  // generated one.
  if (setup.name.empty()) setup.name = UniqueRoomName();
  if (rooms_.contains(setup.name)) {
    Send(connection, JoinFailedMessage{join_error::kNameTaken, "A room with that name exists."});
    return;
  }
  // Copied because setup is moved into the room below, while the name is still needed for the
  // order list and the log.
  std::string name = setup.name;
  Room& room = rooms_[name];
  room.gameVersion = client.gameVersion;
  room.setup = std::move(setup);
  roomOrder_.push_back(name);
  spdlog::info("room server: '{}' created room {} (version '{}')", client.nickname, name, room.gameVersion);
  Enter(connection, client, room);
}

void RoomServer::JoinNamed(ConnectionId connection, Client& client, const std::string& name) {
  auto found = rooms_.find(name);
  std::int32_t code = 0;
  const char* why = "";
  // The first reason that applies is the one reported. A room of another game version counts as
  // missing, even when it is also closed or full.
  if (!client.room.empty()) code = join_error::kNotAllowed, why = "Already in a room.";
  else if (found == rooms_.end() || found->second.gameVersion != client.gameVersion)
    code = join_error::kGameDoesNotExist, why = "Room does not exist.";
  else if (!found->second.setup.isOpen) code = join_error::kGameClosed, why = "Room closed.";
  else if (IsFull(found->second.setup, found->second.members.size())) code = join_error::kGameFull, why = "Room full.";
  if (code != 0) {
    Send(connection, JoinFailedMessage{code, why});
    return;
  }
  Enter(connection, client, found->second);
}

// Callers have checked that the client is in no room and that this one has a place. Actor numbers
// only count up and are not handed out again within a room, so a newcomer does not get the view
// ids of someone who left.
void RoomServer::Enter(ConnectionId connection, Client& client, Room& room) {
  client.room = room.setup.name;
  client.actor = room.nextActor++;
  // 0 stands for no master yet, so the first to enter, the creator, becomes it.
  if (room.masterActor == 0) room.masterActor = client.actor;
  // Added before the player list is built, so that the joiner finds itself in it.
  room.members.push_back({connection, client.actor});

  JoinedMessage joined{room.setup.name, client.actor, room.masterActor, {}, room.setup.properties};
  for (const Member& member : room.members) joined.players.push_back({member.actor, clients_[member.connection].nickname});
  Send(connection, joined);
  SendToOthers(room, connection, Encode(ServerMessage{PlayerEnteredMessage{{client.actor, client.nickname}}}),
               Channel::Reliable);
  // The joiner hears the room's kept calls after the room itself, in the order they were sent.
  for (const BufferedCall& call : room.buffered) send_(connection, Channel::Reliable, call.encoded);
}

// Does nothing for a client without a room. The leaver's entry is copied first, since the actor
// number is cleared before the others are told.
void RoomServer::Leave(ConnectionId connection, Client& client) {
  Room* room = RoomOf(client);
  if (room == nullptr) return;
  PlayerEntry leaver{client.actor, client.nickname};
  std::erase_if(room->members, [connection](const Member& member) { return member.connection == connection; });
  // A leaver's kept calls describe objects that are gone with it; later joiners must not see them.
  std::erase_if(room->buffered, [&](const BufferedCall& call) {
    if (call.senderActor != leaver.actorNumber) return false;
    // Taken off here so that the room's total stays the sum of the calls it still keeps.
    room->bufferedBytes -= call.encoded.size();
    return true;
  });
  // A client's kept calls lie only in its current room, and all of them have just been removed.
  client.bufferedBytes = 0;
  std::string name = client.room;
  client.room.clear();
  client.actor = 0;
  if (room->members.empty()) {
    // The room pointer is dead after this erase, hence the return below.
    rooms_.erase(name);
    std::erase(roomOrder_, name);
    spdlog::info("room server: room {} closed", name);
    return;
  }
  // Enter appends members, so the front one has been inside longest: when master 1 leaves actors 2
  // and 3 behind, 2 takes over. This must precede the message, which carries the new master.
  if (room->masterActor == leaver.actorNumber) room->masterActor = room->members.front().actor;
  SendToOthers(*room, connection, Encode(ServerMessage{PlayerLeftMessage{leaver, room->masterActor}}),
               Channel::Reliable);
}

// Integer division gives the owner: view 2001 belongs to actor 2 and is foreign to actor 3. Ids
// below 1000 are scene views and pass for everyone.
bool RoomServer::IsForeignView(std::int32_t viewId, std::int32_t actor) {
  return viewId >= kViewIdsPerActor && viewId / kViewIdsPerActor != actor;
}

void RoomServer::Relay(ConnectionId connection, Client& client, const SendCallMessage& call) {
  Room* room = RoomOf(client);
  if (room == nullptr) return;
  if (IsForeignView(call.viewId, client.actor)) {
    log_.Warn(connection, PeerFault::ForeignView, "call on view {}", call.viewId);
    return;
  }
  // The sender is the one this connection is, whatever the message claims.
  std::vector<std::uint8_t> encoded = Encode(ServerMessage{CallMessage{client.actor, call.viewId, call.method, call.args}});
  SendToOthers(*room, connection, encoded, Channel::Reliable);
  // The others have already been sent the call, so the bytes can be moved into the room's store
  // for later joiners.
  if (call.target == 2) Keep(connection, *room, client.actor, std::move(encoded));
}

// Both caps count the encoded size, and reaching a cap exactly is allowed: with a cap of 1000 and
// 950 bytes kept, a call of 50 fits and one of 51 does not. A call that does not fit is missed
// only by later joiners.
void RoomServer::Keep(ConnectionId connection, Room& room, std::int32_t senderActor, std::vector<std::uint8_t> encoded) {
  Client& client = clients_[connection];
  const std::size_t size = encoded.size();
  if (room.bufferedBytes + size > caps_.bufferedBytesPerRoom || client.bufferedBytes + size > caps_.bufferedBytesPerPlayer) {
    log_.Warn(connection, PeerFault::BufferCapReached, "room {} keeps {} bytes, this player {}", client.room,
              room.bufferedBytes, client.bufferedBytes);
    return;
  }
  // Both totals grow together with the list; Leave relies on that when it takes the calls out
  // again.
  room.bufferedBytes += size;
  client.bufferedBytes += size;
  room.buffered.push_back({senderActor, std::move(encoded)});
}

std::size_t RoomServer::bufferedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, room] : rooms_) bytes += room.bufferedBytes;
  return bytes;
}

void RoomServer::Relay(ConnectionId connection, Client& client, const SendStreamMessage& stream) {
  Room* room = RoomOf(client);
  if (room == nullptr) return;
  if (IsForeignView(stream.viewId, client.actor)) {
    log_.Warn(connection, PeerFault::ForeignView, "stream on view {}", stream.viewId);
    return;
  }
  // Streams are not kept: a joiner gets its first values from the next update.
  SendToOthers(*room, connection, Encode(ServerMessage{StreamMessage{client.actor, stream.viewId, stream.values}}),
               Channel::Stream);
}

void RoomServer::SignIn(ConnectionId connection, Client& client, const SignInMessage& signIn) {
  if (!boards_) {
    Send(connection, RefusedMessage{std::string(ReasonOf(PostVerdict::Unavailable))});
    return;
  }
  if (client.signIns >= caps_.signInsPerConnection) {
    log_.Warn(connection, PeerFault::OverRateLimit, "sign-in {} on one connection", client.signIns + 1);
    Send(connection, RefusedMessage{"one sign-in per connection"});
    return;
  }
  // Counted before registering, so an attempt that the boards fail also uses up a sign-in.
  ++client.signIns;
  std::optional<PlayerCredentials> credentials = boards_->Register(CleanPlayerName(signIn.nickname));
  if (!credentials) {
    Send(connection, RefusedMessage{std::string(ReasonOf(PostVerdict::Unavailable))});
    return;
  }
  Send(connection, SignedInMessage{credentials->playerId, std::move(credentials->secret)});
}

// Counts posts in fixed windows. One opened at second 100 takes posts until just before 160, and
// the first post from then on opens the next. With a cap of 5 the counter reads 0 to 4 for the
// posts that pass and 5 for the sixth, which fails. Failed posts do not extend the window.
bool RoomServer::SpendPost(Client& client) {
  constexpr double kWindowSeconds = 60;
  const double now = clock_();
  if (now - client.postWindowStart >= kWindowSeconds) {
    client.postWindowStart = now;
    client.postsInWindow = 0;
  }
  return client.postsInWindow++ < caps_.postsPerMinute;
}

void RoomServer::PostScore(ConnectionId connection, Client& client, const PostScoreMessage& post) {
  // The order matters: without boards no post is counted, and a post over the limit does not reach
  // the boards.
  PostVerdict verdict = !boards_ ? PostVerdict::Unavailable : SpendPost(client) ? boards_->Post(post) : PostVerdict::TooMany;
  if (verdict == PostVerdict::TooMany) {
    log_.Warn(connection, PeerFault::OverRateLimit, "post over {} a minute", caps_.postsPerMinute);
  } else if (verdict != PostVerdict::Accepted && verdict != PostVerdict::Unavailable) {
    log_.Warn(connection, PeerFault::RefusedPost, "post of player {} refused: {}", post.playerId, ReasonOf(verdict));
  }
  // Each post is answered, refused or not, with its own board and counter so that the client can
  // match the verdict to it.
  Send(connection, ScorePostedMessage{post.board, post.counter, verdict == PostVerdict::Accepted,
                                      std::string(ReasonOf(verdict))});
}

void RoomServer::SendStandings(ConnectionId connection, const BoardRequestMessage& request) {
  // Without boards the client still gets an answer: an empty board with rank 0.
  if (boards_) Send(connection, boards_->Standings(request.board, request.playerId));
  else Send(connection, BoardMessage{request.board, {}, 0, {}});
}

// Lists the visible rooms of one game version, oldest first. Closed and full rooms are included,
// with the open flag and the member count to tell them apart.
std::vector<RoomListing> RoomServer::Lobby(std::string_view gameVersion) const {
  std::vector<RoomListing> listings;
  for (const std::string& name : roomOrder_) {
    const Room& room = rooms_.find(name)->second;
    if (room.gameVersion != gameVersion || !room.setup.isVisible) continue;
    RoomListing listing{name, static_cast<int>(room.members.size()), room.setup.maxPlayers, room.setup.isOpen, {}};
    for (const std::string& key : room.setup.lobbyKeys) {
      // Only properties named in the room's lobby keys are listed; a key without a property is
      // skipped.
      if (auto property = room.setup.properties.find(key); property != room.setup.properties.end())
        listing.properties.insert(*property);
    }
    listings.push_back(std::move(listing));
  }
  return listings;
}

// Null when the client is in no room. The pointer holds until Leave erases the room.
RoomServer::Room* RoomServer::RoomOf(const Client& client) {
  if (client.room.empty()) return nullptr;
  auto found = rooms_.find(client.room);
  return found == rooms_.end() ? nullptr : &found->second;
}

// The loop is needed because a client may have picked such a name itself: with the counter at 4
// and room-5 taken, the result is room-6.
std::string RoomServer::UniqueRoomName() {
  std::string name;
  do name = "room-" + std::to_string(++roomsCreated_);
  while (rooms_.contains(name));
  return name;
}

void RoomServer::Send(ConnectionId connection, const ServerMessage& message, Channel channel) {
  send_(connection, channel, Encode(message));
}

// Takes bytes that are already encoded, so a message is encoded once however many members receive
// it.
void RoomServer::SendToOthers(const Room& room, ConnectionId except, const std::vector<std::uint8_t>& encoded,
                              Channel channel) {
  for (const Member& member : room.members) {
    if (member.connection != except) send_(member.connection, channel, encoded);
  }
}

}  // namespace tarvolo
