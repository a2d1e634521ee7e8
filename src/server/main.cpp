// tarvolo-server: the room server two game processes meet through for the online duel.
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "server/board_store.h"
#include "server/config_http_host.h"
#include "server/enet_room_host.h"
#include "server/websocket_room_host.h"
#include "services/settings.h"

namespace {
// Set by the signal handler, which does nothing else; the service loop reads it between rounds, so
// the shutdown runs on the main thread.
std::atomic<bool> stopRequested = false;
void RequestStop(int /*signal*/) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarvolo room server"};
  std::string host = "0.0.0.0";
  std::uint16_t port = tarvolo::kDefaultRoomServerPort;
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--port", port, "UDP port to listen on (0: any free port)")->capture_default_str();
  std::optional<std::uint16_t> wsPort;
  app.add_option("--ws-port", wsPort, "TCP port for players in a browser, on WebSocket (0: any free port; none: off)");
  std::string boardsFile = "tarvolo-boards.db";
  app.add_option("--boards", boardsFile, "SQLite file the leaderboards are kept in")->capture_default_str();
  std::string configFile;
  app.add_option("--config", configFile, "Remote-configuration document (JSON) to serve over HTTP at /config");
  std::uint16_t configPort = tarvolo::kDefaultConfigPort;
  app.add_option("--config-port", configPort, "TCP port of the configuration document (0: any free port)")
      ->capture_default_str();
  std::size_t maxPeers = tarvolo::kMaxRoomHostPeers;
  app.add_option("--max-peers", maxPeers, "Clients connected at once, on both transports (two a duel)")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{1}, tarvolo::kMaxRoomHostPeers));
  // Returns from main on --help or a bad option, before any file or port is opened.
  CLI11_PARSE(app, argc, argv);

  std::unique_ptr<tarvolo::BoardStore> boards = tarvolo::BoardStore::Open(boardsFile);
  if (!boards) return 1;

  // Players on either transport meet in the same rooms.
  tarvolo::ServerCaps caps;
  // One cap for both transports: with --max-peers 100, 60 ENet clients leave 40 places for
  // browsers, although the ENet host itself opens 100 peer slots.
  caps.connections = maxPeers;
  tarvolo::RoomConnections rooms(caps);
  // The rooms get a raw pointer, so boards is declared before them and outlives them; server,
  // declared after, holds a reference to the rooms and goes first.
  rooms.ServeBoards(boards.get());
  tarvolo::EnetRoomHost server(rooms);
  if (!server.Open(host, port, maxPeers)) {
    spdlog::error("cannot listen on {}:{}", host, port);
    return 1;
  }
  tarvolo::WebSocketRoomHost browsers(rooms);
  // Without --ws-port the optional is empty and browsers stays closed; a given 0 is a value and
  // still opens it.
  if (wsPort && !browsers.Open(host, *wsPort)) {
    spdlog::error("cannot listen for WebSocket connections on {}:{}", host, *wsPort);
    return 1;
  }
  std::optional<tarvolo::ConfigHttpHost> config;
  if (!configFile.empty()) {
    std::optional<tarvolo::ConfigDocument> document = tarvolo::LoadConfigDocument(configFile);
    if (!document) return 1;
    spdlog::info("configuration version {} from {}", document->version, configFile);
    // Built in place because the host can be neither copied nor default-constructed. The document
    // is moved from here, so its version is logged before.
    if (!config.emplace(std::move(*document)).Open(host, configPort)) {
      spdlog::error("cannot listen for configuration requests on {}:{}", host, configPort);
      return 1;
    }
    spdlog::info("configuration served on http://{}:{}/config", host, config->port());
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  spdlog::info("room server listening on {}:{}, leaderboards in {}", host, server.port(), boardsFile);
  if (wsPort) spdlog::info("room server listening for WebSocket connections on {}:{}", host, browsers.port());
  // With browsers open, ENet is only polled, so a quiet ENet socket does not delay them. With ENet
  // alone, its wait of up to 50 ms keeps the loop from spinning, and an idle server takes up to
  // about that long to answer a configuration request.
  while (!stopRequested) {
    if (config) config->Poll();
    if (browsers.isOpen()) {
      server.Service(0);
      browsers.Service(5);
    } else {
      server.Service(50);
    }
  }
  spdlog::info("room server shutting down");
  // Closed while the rooms and boards still exist, since closing the ENet host reports its clients
  // to the rooms as disconnected.
  browsers.Close();
  server.Close();
  return 0;
}
