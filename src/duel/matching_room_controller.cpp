/*
 * Runs matchmaking as a chain of service callbacks: connect, ask for a random room, create one if
 * the join fails, then load the duel scene. Two flags steer it. isConnecting lets one master
 * report through for each start, and isExisted silences disconnects that are expected. The
 * callbacks arrive only while this component is registered as a listener, so it must be enabled
 * before a start.
 */
#include "duel/matching_room_controller.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "level/ui_toggles.h"
#include "profile/loading_home_scene.h"
#include "server/peer_text.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// Writes the form ParseBossPlan reads: index 7 becomes "7:2".
std::string BossEntry(int enemyIndex) { return std::to_string(enemyIndex) + ":2"; }

}  // namespace

RoomProperties DrawDuelRoom(Random& random, const std::array<int, 6>& enemiesByMap) {
  // The upper bound is exclusive, so this gives 1 to 6. Each draw advances the generator, so
  // reordering the draws changes the room that a given seed produces.
  const int map = random.Range(1, 7);
  const int sides = random.Range(0, 10) <= 4 ? 1 : 2;
  std::string plan;
  if (random.Range(1, 3) == 2) {
    const int first = random.Range(4, 10);
    // The first boss is at 4 to 9 and the second at 13 or later, so they can't share an index. The
    // upper bound keeps the second away from the run's end: 22 enemies give 13 to 18, and 17 give
    // just 13. A map with fewer than 17 would leave the range empty.
    const int second = random.Range(13, enemiesByMap[static_cast<std::size_t>(map - 1)] - 3);
    plan = BossEntry(first) + "," + BossEntry(second);
  } else {
    plan = BossEntry(random.Range(5, 15));
  }
  return {{"M", MethodArg(map)}, {"P", MethodArg(sides)}, {"B", MethodArg(plan)}};
}

const MethodTable& MatchingRoomController::Methods() {
  static const MethodTable table =
      MethodTable()
          .Add("StartConnectToServer", &MatchingRoomController::StartConnectToServer)
          .Add("OnClickExitFromConnecting", &MatchingRoomController::OnClickExitFromConnecting)
          .Add("OnClickExitFromDisconnected", &MatchingRoomController::OnClickExitFromDisconnected);
  return table;
}

NetworkService* MatchingRoomController::network() const { return NetworkService::Of(engine()); }

void MatchingRoomController::OnEnable() {
  NetworkService* service = network();
  if (!service || listening_) return;
  service->AddListener(*this);
  // Stays false when there was no service, so OnDisable removes only a listener that was really
  // added.
  listening_ = true;
}

void MatchingRoomController::OnDisable() {
  NetworkService* service = network();
  if (!service || !listening_) return;
  service->RemoveListener(*this);
  listening_ = false;
}

void MatchingRoomController::StartConnectToServer() {
  isConnecting = true;
  // Cleared for each new try, or a failure after an earlier exit would show no panel.
  isExisted = false;
  SetShown(PanelConnecting, true);
  ConnectToGameServer();
}

void MatchingRoomController::ConnectToGameServer() {
  NetworkService* service = network();
  if (!service) {
    spdlog::error("matchmaking: no networking service");
    // Called directly, so a missing service swaps the panels just as a failed connection does.
    OnDisconnected(DisconnectCause::ServerUnreachable);
    return;
  }
  // The room knows the player by the name the leaderboards sign in with, cut to what a label shows.
  service->SetNickname(CleanPlayerName(ServicesOf(engine()).settings.playerName));
  service->SetGameVersion(gameVersion);
  if (!service->ConnectUsingSettings()) spdlog::warn("matchmaking: a connection is already open or being made");
}

void MatchingRoomController::OnConnectedToMaster() {
  // The service comes back to its master server after a room too; only a new start joins.
  if (!isConnecting) return;
  isConnecting = false;
  if (NetworkService* service = network()) service->JoinRandomRoom();
}

void MatchingRoomController::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) { CreateDuelRoom(); }

void MatchingRoomController::OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) { CreateDuelRoom(); }

// Both kinds of join failure end here. The setup is drawn once by the creator and travels as room
// properties, so both devices can build the same duel from it.
void MatchingRoomController::CreateDuelRoom() {
  NetworkService* service = network();
  if (!service) return;
  RoomOptions options;
  options.maxPlayers = maxPlayersPerRoom;
  options.customProperties = DrawDuelRoom(random(), enemyNumberInMap);
  options.lobbyProperties = {"M"};
  service->CreateRoom("", std::move(options));
}

void MatchingRoomController::OnJoinedRoom() {
  // The arena resumes the room's messages once it has built the map and its own character.
  if (NetworkService* service = network()) service->SetDispatchPaused(true);
  engine().LoadScene(kDuelSceneIndex);
  isExisted = true;
}

void MatchingRoomController::OnClickExitFromConnecting() { Leave(); }

void MatchingRoomController::OnClickExitFromDisconnected() { Leave(); }

void MatchingRoomController::Leave() {
  // Set before Disconnect(), because the report of that disconnect would otherwise open the
  // disconnected panel on a player who chose to leave.
  isExisted = true;
  if (NetworkService* service = network()) service->Disconnect();
  SetShown(PanelConnecting, false);
  SetShown(PanelDisconnected, false);
}

void MatchingRoomController::OnDisconnected(DisconnectCause /*cause*/) {
  if (isExisted) return;
  SetShown(PanelConnecting, false);
  SetShown(PanelDisconnected, true);
}

}  // namespace tarvolo
