// A soak of the room server over real ENet on the loopback address: clients keep 200 duels
// going (two players a room, each streaming its pose 20 times a second and sending a call now
// and then), duels end and new players come in for two minutes, and malformed messages are
// mixed in all along. When every client has gone, the open rooms and the heap in use must be
// back where they started. Prints one JSON line; exits 1 when they are not.
//   room_server_soak [--duels N] [--seconds S] [--seed N]
#include <malloc.h>

#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "server/enet_room_host.h"
#include "server/room_protocol.h"

namespace tarvolo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStreamInterval = 1.0 / 20;
constexpr double kCallInterval = 1.0;
constexpr double kMalformedMeanSeconds = 30;  // per client: one malformed message about this often
constexpr int kArenaView = 7;
const PropertyMap kDuelRoom = {{"M", MethodArg(3)}, {"P", MethodArg(2)}, {"B", MethodArg(std::string("5:2,15:2"))}};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

struct Tally {
  long connections = 0, joins = 0, creates = 0, streams = 0, calls = 0, malformed = 0, received = 0;
  std::size_t peakRooms = 0, peakDuels = 0;
};

class Soak {
 public:
  Soak(int duels, double seconds, std::uint64_t seed) : duels_(duels), seconds_(seconds), random_(seed) {}

  int Run() {
    spdlog::set_level(spdlog::level::err);  // a malformed message is a warning each
    if (!server_.Open("127.0.0.1", 0)) return Fail("the room server cannot listen on the loopback address");
    clients_.resize(static_cast<std::size_t>(duels_) * 2);
    host_ = enet_host_create(nullptr, clients_.size(), 2, 0, 0);
    if (host_ == nullptr) return Fail("the clients' ENet host cannot be made");
    enet_address_set_host(&address_, "127.0.0.1");
    address_.port = server_.port();
    Pump(0.2);
    const std::size_t heapAtStart = HeapInUse();
    const std::size_t roomsAtStart = server_.rooms().roomCount();

    start_ = Clock::now();
    while (Elapsed() < seconds_) {
      for (std::size_t index = 0; index < clients_.size(); ++index) Act(index);
      Pump(0.002);
      tally_.peakRooms = std::max(tally_.peakRooms, server_.rooms().roomCount());
      tally_.peakDuels = std::max(tally_.peakDuels, DuelsStreaming());
    }
    const std::size_t heapAtPeak = HeapInUse();
    for (Client& client : clients_) {
      if (client.peer != nullptr) enet_peer_disconnect(client.peer, 0);
    }
    // Everyone is gone once the server has seen every disconnect.
    const double endBy = Elapsed() + 15;
    while ((server_.connectionCount() > 0 || Connected() > 0) && Elapsed() < endBy) Pump(0.01);
    const std::size_t heapAtEnd = HeapInUse();
    const std::size_t roomsAtEnd = server_.rooms().roomCount();

    enet_host_destroy(host_);
    std::printf(
        "{\"seconds\":%.1f,\"clients\":%zu,\"peak_duels_streaming\":%zu,\"peak_rooms\":%zu,\"connections\":%ld,"
        "\"rooms_created\":%ld,\"joins\":%ld,\"streams_sent\":%ld,\"calls_sent\":%ld,\"malformed_sent\":%ld,"
        "\"messages_received\":%ld,\"rooms_at_start\":%zu,\"rooms_at_end\":%zu,\"connections_at_end\":%zu,"
        "\"heap_at_start\":%zu,\"heap_at_peak\":%zu,\"heap_at_end\":%zu}\n",
        seconds_, clients_.size(), tally_.peakDuels, tally_.peakRooms, tally_.connections, tally_.creates, tally_.joins,
        tally_.streams, tally_.calls, tally_.malformed, tally_.received, roomsAtStart, roomsAtEnd,
        server_.connectionCount(), heapAtStart, heapAtPeak, heapAtEnd);
    if (roomsAtEnd != roomsAtStart) return Fail("rooms are still open after every client left");
    if (server_.connectionCount() != 0) return Fail("the server still holds connections");
    // The heap may keep a little the ENet hosts grew into (their queues); a leak of rooms or
    // clients is far more than this.
    if (heapAtEnd > heapAtStart + kHeapSlackBytes) return Fail("the heap did not come back to its start");
    if (tally_.peakDuels < static_cast<std::size_t>(duels_) * 9 / 10) return Fail("the duels never all streamed at once");
    return 0;
  }

 private:
  static constexpr std::size_t kHeapSlackBytes = 256 * 1024;

  enum class Phase { Offline, Connecting, Greeting, Lobby, InRoom, Leaving };
  struct Client {
    ENetPeer* peer = nullptr;
    Phase phase = Phase::Offline;
    double nextConnectAt = 0;
    double leaveAt = 0;
    double nextStreamAt = 0;
    double nextCallAt = 0;
    double nextMalformedAt = 0;
    int actor = 0;
    int others = 0;  // players in the room besides this one
  };

  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

  static int Fail(const char* why) {
    std::fprintf(stderr, "room server soak: %s\n", why);
    return 1;
  }

  std::size_t Connected() const {
    std::size_t count = 0;
    for (const Client& client : clients_) count += client.peer != nullptr;
    return count;
  }
  std::size_t DuelsStreaming() const {
    std::size_t inDuel = 0;
    for (const Client& client : clients_) inDuel += client.phase == Phase::InRoom && client.others > 0;
    return inDuel / 2;
  }

  void Send(Client& client, const ClientMessage& message, Channel channel = Channel::Reliable) {
    SendEnetPacket(client.peer, channel, Encode(message));
  }

  void Act(std::size_t index) {
    Client& client = clients_[index];
    const double now = Elapsed();
    if (client.phase == Phase::Offline && now >= client.nextConnectAt) {
      client.peer = enet_host_connect(host_, &address_, 2, 0);
      if (client.peer == nullptr) return;
      client.peer->data = reinterpret_cast<void*>(index);
      client.phase = Phase::Connecting;
      ++tally_.connections;
      return;
    }
    if (client.phase != Phase::InRoom) return;
    if (now >= client.nextStreamAt && client.others > 0) {
      client.nextStreamAt = now + kStreamInterval;
      const float x = static_cast<float>(Uniform(-3, 3));
      Send(client, SendStreamMessage{client.actor * 1000 + 1, {Vector3(x, 0, -4), Quaternion(), 2.5f, 1.2f, 1, 1}},
           Channel::Stream);
      ++tally_.streams;
    }
    if (now >= client.nextCallAt && client.others > 0) {
      client.nextCallAt = now + kCallInterval;
      Send(client, SendCallMessage{1, client.actor * 1000 + 1, "GunFireBulletOnNetwork",
                                   {Vector3(0, 1, -4), Vector3(0, 0, 1)}});
      ++tally_.calls;
    }
    if (now >= client.nextMalformedAt) {
      client.nextMalformedAt = now + std::exponential_distribution<double>(1 / kMalformedMeanSeconds)(random_);
      SendMalformed(client);
    }
    if (now >= client.leaveAt) Leave(client);
  }

  // Garbage, a message cut short, or a message with a field of the wrong kind.
  void SendMalformed(Client& client) {
    std::vector<std::uint8_t> bytes = Encode(SendCallMessage{1, kArenaView, "SpawnPlayerOnNetwork", {1, 2}});
    switch (std::uniform_int_distribution<int>(0, 2)(random_)) {
      case 0:
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random_());
        break;
      case 1: bytes.resize(bytes.size() / 2); break;
      default: bytes[5] = 3; break;  // the call's target is no int
    }
    SendEnetPacket(client.peer, Channel::Reliable, bytes);
    ++tally_.malformed;
  }

  // Half leave the room first, as the game does; the others just drop the connection.
  void Leave(Client& client) {
    if (Uniform(0, 1) < 0.5) Send(client, LeaveRoomMessage{});
    enet_peer_disconnect(client.peer, 0);
    client.phase = Phase::Leaving;
  }

  void Pump(double seconds) {
    const double until = Elapsed() + seconds;
    do {
      server_.Service(0);
      ENetEvent event;
      while (enet_host_service(host_, &event, 0) > 0) Handle(event);
      server_.Service(1);
    } while (Elapsed() < until);
  }

  void Handle(const ENetEvent& event) {
    Client& client = clients_[reinterpret_cast<std::size_t>(event.peer->data)];
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        client.phase = Phase::Greeting;
        Send(client, HelloMessage{kRoomProtocolVersion, "soak", "Soak"});
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        ++tally_.received;
        std::optional<ServerMessage> message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);
        if (message && client.phase != Phase::Leaving) Answer(client, *message);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        client = Client{};
        client.nextConnectAt = Elapsed() + Uniform(0.2, 2);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  void Answer(Client& client, const ServerMessage& message) {
    if (std::holds_alternative<WelcomeMessage>(message)) {
      client.phase = Phase::Lobby;
      Send(client, JoinRandomMessage{});
    } else if (std::holds_alternative<JoinRandomFailedMessage>(message)) {
      Send(client, CreateRoomMessage{{"", true, true, 2, kDuelRoom, {"M", "P"}}});
      ++tally_.creates;
    } else if (const auto* joined = std::get_if<JoinedMessage>(&message)) {
      client.phase = Phase::InRoom;
      client.actor = joined->actorNumber;
      client.others = static_cast<int>(joined->players.size()) - 1;
      client.leaveAt = Elapsed() + Uniform(10, 40);
      client.nextMalformedAt = Elapsed() + Uniform(0, 2 * kMalformedMeanSeconds);
      ++tally_.joins;
    } else if (std::holds_alternative<PlayerEnteredMessage>(message)) {
      ++client.others;
    } else if (std::holds_alternative<PlayerLeftMessage>(message)) {
      // The duel is over for the one who stayed; it looks for another.
      client.others = 0;
      Leave(client);
    }
  }

  const int duels_;
  const double seconds_;
  std::mt19937_64 random_;
  EnetRoomHost server_;
  ENetHost* host_ = nullptr;
  ENetAddress address_{};
  std::vector<Client> clients_;
  Clock::time_point start_;
  Tally tally_;
};

}  // namespace
}  // namespace tarvolo

int main(int argc, char** argv) {
  CLI::App app{"Soak of the room server over the loopback address"};
  int duels = 200;
  double seconds = 120;
  std::uint64_t seed = 1;
  app.add_option("--duels", duels, "Duels kept going at once")->check(CLI::Range(1, 250))->capture_default_str();
  app.add_option("--seconds", seconds, "How long the duels go on")->check(CLI::Range(1.0, 3600.0))->capture_default_str();
  app.add_option("--seed", seed, "Seed of the clients' choices")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (!tarvolo::InitializeEnet()) return 1;
  return tarvolo::Soak(duels, seconds, seed).Run();
}
