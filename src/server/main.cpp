// tarvolo-server: the room server two game processes meet through for the online duel.
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "server/enet_room_host.h"
#include "services/settings.h"

namespace {
std::atomic<bool> stopRequested = false;
void RequestStop(int /*signal*/) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarvolo room server"};
  std::string host = "0.0.0.0";
  std::uint16_t port = tarvolo::kDefaultRoomServerPort;
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--port", port, "UDP port to listen on (0: any free port)")->capture_default_str();
  std::size_t maxPeers = tarvolo::kMaxRoomHostPeers;
  app.add_option("--max-peers", maxPeers, "Clients connected at once (two a duel)")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{1}, tarvolo::kMaxRoomHostPeers));
  CLI11_PARSE(app, argc, argv);

  tarvolo::EnetRoomHost server;
  if (!server.Open(host, port, maxPeers)) {
    spdlog::error("cannot listen on {}:{}", host, port);
    return 1;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  spdlog::info("room server listening on {}:{}", host, server.port());
  while (!stopRequested) server.Service(50);
  spdlog::info("room server shutting down");
  server.Close();
  return 0;
}
