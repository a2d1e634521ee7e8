// The room server under the load of many duels, against a bare ENet relay of the same traffic
// in the same run. A duel is two clients that connect, say hello, meet in a room of their own
// (one creates it, the other joins it by name) and then stream their pose 20 times a second as
// the game does, a send-time stamp in each update. The bare relay gets the same streams and
// forwards each one to the other client of its pair, with no rooms at all. Server and relay
// each run in a process of their own, so their CPU is read from /proc. Small by default so
// `tools/test.sh --bench` stays quick; TARVOLO_ROOM_LOAD_DUELS and TARVOLO_ROOM_LOAD_SECONDS
// set the size (the README gives the full figure's command).

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "server/enet_room_host.h"
#include "server/room_protocol.h"

namespace tarvolo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStreamInterval = 1.0 / 20;
constexpr std::size_t kClientThreads = 4;
// Connections one client thread has under way at once: well inside the server's admission
// share, as players arriving over a few seconds would be.
constexpr std::size_t kConnectingPerThread = 16;
constexpr double kSetupSeconds = 60;
constexpr int kStampIndex = 4;  // where the send time sits among a stream's values
const PropertyMap kDuelRoom = {{"M", MethodArg(3)}, {"P", MethodArg(2)}};

int EnvNumber(const char* name, int fallback, int low, int high) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  return std::clamp(std::atoi(text), low, high);
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::int32_t StampMicros() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(micros));
}

/// CPU seconds (user and system) a process has used; 0 when it cannot be read.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  // After the name come the state (field 3) and more; user time is field 14, system time 15.
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// A forked process serving a loopback port until it is destroyed (or this process dies).
class ServingProcess {
 public:
  /// `serve` opens its host, hands the port to the callback (0: it could not) and serves.
  bool Start(const std::function<void(const std::function<void(std::uint16_t)>&)>& serve) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(pipeEnds[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int nowhere = open("/dev/null", O_WRONLY);  // the server's log still costs what it costs
      dup2(nowhere, STDOUT_FILENO);
      dup2(nowhere, STDERR_FILENO);
      serve([&](std::uint16_t port) { (void)!write(pipeEnds[1], &port, sizeof port); });
      _exit(1);
    }
    close(pipeEnds[1]);
    const bool told = read(pipeEnds[0], &port_, sizeof port_) == static_cast<ssize_t>(sizeof port_);
    close(pipeEnds[0]);
    return told && port_ != 0;
  }
  ~ServingProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  std::uint16_t port() const { return port_; }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

/// Serves rooms as tarvolo-server does.
void ServeRooms(const std::function<void(std::uint16_t)>& tellPort) {
  EnetRoomHost server;
  tellPort(server.Open("127.0.0.1", 0) ? server.port() : 0);
  for (;;) server.Service(50);
}

/// The least a relay can do: a client names its pair once, and each stream packet goes to the
/// other client of that pair.
void ServeBareRelay(const std::function<void(std::uint16_t)>& tellPort) {
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  ENetHost* host = InitializeEnet() ? enet_host_create(&address, kMaxRoomHostPeers, 2, 0, 0) : nullptr;
  tellPort(host != nullptr ? host->address.port : 0);
  if (host == nullptr) return;
  std::vector<std::array<ENetPeer*, 2>> pairs;
  ENetEvent event;
  for (int wait = 50;; wait = 50) {
    while (enet_host_service(host, &event, wait) > 0) {
      wait = 0;
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      ENetPacket* packet = event.packet;
      std::uint32_t pair = 0;
      if (event.channelID == 0 && packet->dataLength == sizeof pair) {
        std::memcpy(&pair, packet->data, sizeof pair);
        if (pair < kMaxRoomHostPeers) {
          if (pairs.size() <= pair) pairs.resize(pair + 1, {nullptr, nullptr});
          pairs[pair][pairs[pair][0] == nullptr ? 0 : 1] = event.peer;
          event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(pair + 1));
        }
      } else if (event.channelID == 1 && event.peer->data != nullptr) {
        const std::array<ENetPeer*, 2>& both = pairs[reinterpret_cast<std::uintptr_t>(event.peer->data) - 1];
        ENetPeer* other = both[0] == event.peer ? both[1] : both[0];
        if (other != nullptr) SendEnetPacket(other, Channel::Stream, {packet->data, packet->dataLength});
      }
      enet_packet_destroy(packet);
    }
  }
}

enum class Target { RoomServer, BareRelay };

struct LoadClient {
  ENetPeer* peer = nullptr;
  std::uint32_t pair = 0;
  bool creator = false;
  bool connecting = false;
  bool welcomed = false;
  bool joined = false;
  bool failed = false;
  std::int32_t actor = 0;
  double nextStreamAt = 0;
};

/// The clients of some of the duels, on one ENet host driven by one thread.
class ClientGroup {
 public:
  ClientGroup(Target target, std::uint16_t port, std::uint32_t firstPair, std::uint32_t pairs) : target_(target) {
    enet_address_set_host(&server_, "127.0.0.1");
    server_.port = port;
    for (std::uint32_t pair = firstPair; pair < firstPair + pairs; ++pair) {
      clients_.push_back({nullptr, pair, true});
      clients_.push_back({nullptr, pair, false});
    }
    host_ = enet_host_create(nullptr, clients_.size(), 2, 0, 0);
  }
  ~ClientGroup() {
    if (host_ != nullptr) enet_host_destroy(host_);
  }

  /// Connects every client and brings it into its pair's room; false when the host is missing.
  bool Meet() {
    if (host_ == nullptr) return false;
    const Clock::time_point start = Clock::now();
    std::size_t next = 0;
    while (Seconds(start) < kSetupSeconds) {
      while (next < clients_.size() && connecting_ < kConnectingPerThread) Connect(next++);
      if (next == clients_.size() && std::ranges::all_of(clients_, [](const LoadClient& c) { return c.joined || c.failed; }))
        break;
      Pump(1);
    }
    return true;
  }

  /// Streams from every client that joined until `seconds` have passed.
  void Stream(double seconds) {
    const Clock::time_point start = Clock::now();
    for (std::size_t index = 0; index < clients_.size(); ++index)
      clients_[index].nextStreamAt = kStreamInterval * static_cast<double>(index) / static_cast<double>(clients_.size());
    while (Seconds(start) < seconds) {
      const double now = Seconds(start);
      for (LoadClient& client : clients_) {
        if (!client.joined || now < client.nextStreamAt) continue;
        client.nextStreamAt += kStreamInterval;
        SendStream(client);
      }
      enet_host_flush(host_);
      Pump(1);
    }
  }

  std::size_t failedJoins() const {
    return static_cast<std::size_t>(std::ranges::count_if(clients_, [](const LoadClient& c) { return !c.joined; }));
  }
  const std::vector<std::uint32_t>& delaysMicros() const { return delays_; }
  std::size_t sent() const { return sent_; }

 private:
  void Connect(std::size_t index) {
    LoadClient& client = clients_[index];
    client.peer = enet_host_connect(host_, &server_, 2, 0);
    if (client.peer == nullptr) {
      client.failed = true;
      return;
    }
    client.peer->data = reinterpret_cast<void*>(index);
    client.connecting = true;
    ++connecting_;
  }

  void Send(LoadClient& client, const ClientMessage& message, Channel channel = Channel::Reliable) {
    SendEnetPacket(client.peer, channel, Encode(message));
  }

  void SendStream(LoadClient& client) {
    const std::int32_t view = client.actor * kViewIdsPerActor + 1;
    Send(client, SendStreamMessage{view, {Vector3(1.5f, 0, -4), Quaternion(), 2.5f, 1.2f, StampMicros(), 1}},
         Channel::Stream);
    ++sent_;
  }

  void Pump(std::uint32_t waitMs) {
    ENetEvent event;
    for (std::uint32_t wait = waitMs; enet_host_service(host_, &event, wait) > 0; wait = 0) {
      LoadClient& client = clients_[reinterpret_cast<std::size_t>(event.peer->data)];
      if (event.type == ENET_EVENT_TYPE_CONNECT) OnConnected(client);
      else if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnGone(client);
      else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        OnReceived(client, {event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);
      }
    }
  }

  void OnConnected(LoadClient& client) {
    client.connecting = false;
    --connecting_;
    if (target_ == Target::RoomServer) {
      Send(client, HelloMessage{kRoomProtocolVersion, "load", "Load"});
      return;
    }
    const std::uint32_t pair = client.pair;
    SendEnetPacket(client.peer, Channel::Reliable, {reinterpret_cast<const std::uint8_t*>(&pair), sizeof pair});
    client.joined = true;
    client.actor = client.creator ? 1 : 2;
  }

  void OnGone(LoadClient& client) {
    if (client.connecting) --connecting_;
    client.connecting = false;
    client.joined = false;
    Fail(client);
  }

  // A creator that fails takes its partner's room with it.
  void Fail(LoadClient& client) {
    client.failed = true;
    if (client.creator) PartnerOf(client).failed = true;
  }

  LoadClient& PartnerOf(LoadClient& client) {
    return *(client.creator ? &client + 1 : &client - 1);  // a pair's two clients sit side by side
  }

  std::string RoomName(const LoadClient& client) const { return "load-" + std::to_string(client.pair); }

  void OnReceived(LoadClient& client, std::span<const std::uint8_t> bytes) {
    if (target_ == Target::BareRelay) {
      std::optional<ClientMessage> message = DecodeClientMessage(bytes);
      if (message && std::holds_alternative<SendStreamMessage>(*message))
        RecordDelay(std::get<SendStreamMessage>(*message).values);
      return;
    }
    std::optional<ServerMessage> message = DecodeServerMessage(bytes);
    if (!message) return;
    if (auto* stream = std::get_if<StreamMessage>(&*message)) RecordDelay(stream->values);
    else if (std::holds_alternative<WelcomeMessage>(*message)) OnWelcome(client);
    else if (auto* joined = std::get_if<JoinedMessage>(&*message)) {
      client.joined = true;
      client.actor = joined->actorNumber;
      LoadClient& partner = PartnerOf(client);
      if (client.creator && partner.welcomed) Send(partner, JoinRoomMessage{RoomName(partner)});
    } else if (!std::holds_alternative<PlayerEnteredMessage>(*message)) {
      Fail(client);  // refused, or a join that failed
    }
  }

  void OnWelcome(LoadClient& client) {
    client.welcomed = true;
    if (client.creator) {
      RoomSetup setup;
      setup.name = RoomName(client);
      setup.properties = kDuelRoom;
      Send(client, CreateRoomMessage{setup});
    } else if (PartnerOf(client).joined) {
      Send(client, JoinRoomMessage{RoomName(client)});
    }
  }

  void RecordDelay(const std::vector<MethodArg>& values) {
    if (values.size() <= kStampIndex || !std::holds_alternative<int>(values[kStampIndex])) return;
    const auto sentAt = static_cast<std::uint32_t>(std::get<int>(values[kStampIndex]));
    delays_.push_back(static_cast<std::uint32_t>(StampMicros()) - sentAt);
  }

  Target target_;
  ENetAddress server_{};
  ENetHost* host_ = nullptr;
  std::vector<LoadClient> clients_;
  std::size_t connecting_ = 0;
  std::vector<std::uint32_t> delays_;
  std::size_t sent_ = 0;
};

struct LoadRun {
  double cpuSeconds = 0;
  double wallSeconds = 0;
  std::size_t failedJoins = 0;
  double p99DelayMs = 0;
  double deliveredShare = 0;
};

/// Runs every group's step on a thread of its own and waits for them all.
void OnEveryGroup(std::vector<std::unique_ptr<ClientGroup>>& groups, const std::function<void(ClientGroup&)>& step) {
  std::vector<std::thread> threads;
  for (auto& group : groups) threads.emplace_back([&step, &group] { step(*group); });
  for (std::thread& thread : threads) thread.join();
}

std::optional<LoadRun> RunLoad(Target target, int duels, double seconds) {
  if (!InitializeEnet()) return std::nullopt;
  ServingProcess serving;
  if (!serving.Start(target == Target::RoomServer ? ServeRooms : ServeBareRelay)) return std::nullopt;
  std::vector<std::unique_ptr<ClientGroup>> groups;
  const auto perGroup = static_cast<std::uint32_t>((duels + kClientThreads - 1) / kClientThreads);
  for (std::uint32_t first = 0; first < static_cast<std::uint32_t>(duels); first += perGroup)
    groups.push_back(std::make_unique<ClientGroup>(target, serving.port(), first,
                                                   std::min(perGroup, static_cast<std::uint32_t>(duels) - first)));
  bool met = true;
  OnEveryGroup(groups, [&met](ClientGroup& group) { met = group.Meet() && met; });
  if (!met) return std::nullopt;

  const double cpuBefore = ProcessCpuSeconds(serving.pid());
  const Clock::time_point start = Clock::now();
  OnEveryGroup(groups, [seconds](ClientGroup& group) { group.Stream(seconds); });
  LoadRun run;
  run.cpuSeconds = ProcessCpuSeconds(serving.pid()) - cpuBefore;
  run.wallSeconds = Seconds(start);

  std::vector<std::uint32_t> delays;
  std::size_t sent = 0;
  for (const auto& group : groups) {
    run.failedJoins += group->failedJoins();
    delays.insert(delays.end(), group->delaysMicros().begin(), group->delaysMicros().end());
    sent += group->sent();
  }
  if (!delays.empty()) {
    const auto p99 = delays.begin() + static_cast<std::ptrdiff_t>(delays.size() * 99 / 100);
    std::nth_element(delays.begin(), p99, delays.end());
    run.p99DelayMs = *p99 / 1000.0;
  }
  run.deliveredShare = sent == 0 ? 0 : static_cast<double>(delays.size()) / static_cast<double>(sent);
  return run;
}

void UnderLoad(benchmark::State& state, Target target) {
  const int duels = EnvNumber("TARVOLO_ROOM_LOAD_DUELS", 200, 1, static_cast<int>(kMaxRoomHostPeers / 2));
  const double seconds = EnvNumber("TARVOLO_ROOM_LOAD_SECONDS", 4, 1, 120);
  for (auto _ : state) {
    const std::optional<LoadRun> run = RunLoad(target, duels, seconds);
    if (!run) {
      state.SkipWithError("no loopback server to load");
      return;
    }
    state.SetIterationTime(std::max(run->cpuSeconds, 1e-3));
    state.counters["duels"] = duels;
    state.counters["failed_joins"] = static_cast<double>(run->failedJoins);
    state.counters["p99_ms"] = run->p99DelayMs;
    state.counters["cores"] = run->cpuSeconds / run->wallSeconds;
    state.counters["delivered"] = run->deliveredShare;
    const std::string what = target == Target::RoomServer ? "room server" : "bare relay";
    const std::string size = std::to_string(duels) + " duels";
    if (target == Target::RoomServer) {
      bench::ReportFigure("room server at " + size + ", joins that failed", static_cast<double>(run->failedJoins), "0");
      bench::ReportFigure("room server at " + size + ", cores used", run->cpuSeconds / run->wallSeconds,
                          "<= 1 at 1000 duels");
    }
    bench::ReportFigure(what + " at " + size + ", p99 relay delay in ms", run->p99DelayMs,
                        target == Target::RoomServer ? "<= 2" : "none, the baseline");
  }
}

void BM_RoomServerUnderLoad(benchmark::State& state) { UnderLoad(state, Target::RoomServer); }
BENCHMARK(BM_RoomServerUnderLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareRelayUnderLoad(benchmark::State& state) { UnderLoad(state, Target::BareRelay); }
BENCHMARK(BM_BareRelayUnderLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

const bool kLoadRatio = bench::CompareToBaseline("room server CPU against a bare ENet relay of the same duels",
                                                 "BM_RoomServerUnderLoad/iterations:1/manual_time",
                                                 "BM_BareRelayUnderLoad/iterations:1/manual_time", "<= 1.3");

}  // namespace
}  // namespace tarvolo
