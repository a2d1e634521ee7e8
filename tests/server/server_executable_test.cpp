#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/enet_room_host.h"
#include "server/room_protocol.h"

namespace tarvolo {
namespace {

using Clock = std::chrono::steady_clock;

// The built tarvolo-server as a child process whose log we read.
class ServerProcess {
 public:
  ServerProcess() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      execl(TARVOLO_SERVER_BINARY, TARVOLO_SERVER_BINARY, "--host", "127.0.0.1", "--port", "0", nullptr);
      _exit(127);
    }
    close(fds[1]);
    output_ = fds[0];
  }
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  /// Reads the log until `pattern` matches it; its first group, or empty after a few seconds.
  std::string WaitForLog(const std::regex& pattern) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    std::smatch match;
    while (Clock::now() < deadline) {
      if (std::regex_search(log_, match, pattern)) return match.size() > 1 ? match[1].str() : match[0].str();
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char buffer[512];
      ssize_t count = read(output_, buffer, sizeof buffer);
      if (count <= 0) break;
      log_.append(buffer, static_cast<std::size_t>(count));
    }
    return {};
  }

  /// The exit status after SIGTERM, or -1 when it does not end within a few seconds.
  int Terminate() {
    kill(pid_, SIGTERM);
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
  std::string log_;
};

// A bare ENet client that says hello and waits for the answer.
bool IsWelcomedOn(std::uint16_t port) {
  if (!InitializeEnet()) return false;
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  bool welcomed = false;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  ENetEvent event;
  while (!welcomed && Clock::now() < deadline) {
    if (enet_host_service(host, &event, 20) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      SendEnetPacket(peer, Channel::Reliable, Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "probe"}}));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      auto message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
      welcomed = message && std::holds_alternative<WelcomeMessage>(*message);
      enet_packet_destroy(event.packet);
    }
  }
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host);
  return welcomed;
}

TEST(ServerExecutable, ServesOnTheChosenPortAndShutsDownCleanlyOnSigterm) {
  ServerProcess server;
  std::string port = server.WaitForLog(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
  ASSERT_FALSE(port.empty()) << "the server did not say where it listens";
  EXPECT_TRUE(IsWelcomedOn(static_cast<std::uint16_t>(std::stoi(port))));
  EXPECT_EQ(server.Terminate(), 0);
  EXPECT_FALSE(server.WaitForLog(std::regex("shutting down")).empty());
}

}  // namespace
}  // namespace tarvolo
