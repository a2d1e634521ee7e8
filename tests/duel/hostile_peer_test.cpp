// An honest game against a cheating opponent: a scripted client that speaks the real wire
// format through the room server's logic joins the honest player's room, announces a
// character as an opponent does, and then tries one attack. Whatever it tries, the honest
// side ends as it does against the same opponent without the attack (the same result and
// text, coins, streak and score), holds no more objects and queued bytes than a bound, and
// the server keeps no more buffered bytes than its caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena_device.h"
#include "duel/duel_probe.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/remote_enemy_controller.h"
#include "engine/ui/text.h"
#include "server/peer_text.h"
#include "server/wire_format.h"

namespace tarvolo::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 240;
// A whole duel holds about 1,100 objects at its peak, the mirrors of the map's enemies
// included; a flood of mirrors would hold tens of thousands.
constexpr std::size_t kMostObjects = 2000;
const Vector3 kSpot{4.4f, 1.25f, -2.15f};
const Vector3 kStartEuler{0, 137.39f, 0};

/// The cheater's client: a room client of its own that can also put any bytes on the wire.
class ScriptedPeer : public LoopbackClient {
 public:
  using LoopbackClient::LoopbackClient;
  void SendBytes(std::vector<std::uint8_t> bytes) { SendToServer(Channel::Reliable, std::move(bytes)); }
};

/// The opponent's side: its engine, client and the id of the character it announced.
struct Opponent {
  explicit Opponent(LoopbackNetwork& network) : client(engine.AddSystem<ScriptedPeer>(network)) {}

  void JoinAndAnnounce(std::string nickname, std::string spawnName) {
    client.SetNickname(std::move(nickname));
    client.ConnectUsingSettings();
    name = std::move(spawnName);
    started = true;
  }

  /// Once in the room: the opponent's character, as a guest announces it.
  void Step() {
    engine.Step(kFrame);
    if (!announced && client.inRoom()) {
      announced = true;
      characterView = client.AllocateViewId();
      Call("SpawnPlayerOnNetwork", {characterView, 1, 9, name, std::string("avatar"), 3, 0, kSpot, kStartEuler});
    }
    if (!client.isConnected() || client.inRoom() || joining) return;
    joining = true;
    client.JoinRandomRoom();
  }

  void Call(const char* method, std::vector<MethodArg> args, int viewId = Arena::kArenaViewId,
            CallTarget target = CallTarget::OthersBuffered) {
    client.Call(viewId, method, target, std::move(args));
  }

  Engine engine;
  ScriptedPeer& client;
  std::string name;
  bool started = false;
  bool joining = false;
  bool announced = false;
  int characterView = 0;
};

/// How the honest side came out of a duel.
struct Outcome {
  int gameState = 0;
  std::string description;
  int coins = 0;
  int streak = 0;
  int score = 0;
  int coinsPending = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << "{state " << outcome.gameState << ", '" << outcome.description << "', coins " << outcome.coins
             << ", streak " << outcome.streak << ", score " << outcome.score << ", pending " << outcome.coinsPending
             << "}";
}

/// What one duel cost the honest side at its worst.
struct Peaks {
  std::size_t objects = 0;
  std::size_t queuedBytes = 0;
  std::size_t serverBufferedBytes = 0;
};

/// One attack: what the cheater does once the honest race has started, and how the server
/// answers it. An attack over the server's limits turns the cheater out, and the honest
/// player then wins as when an opponent leaves.
struct Attack {
  const char* name;
  std::function<void(Opponent&, ArenaDevice&)> run;
  bool turnsTheCheaterOut = false;
  std::vector<Refusal> honestRefuses;
  std::vector<PeerFault> serverCounts;
  std::string nickname = "Rival";
  std::string spawnName = "Rival";
};

/// The honest game (room master, a bot that shoots heads) against the opponent, to the end.
class HostilePeer : public ::testing::TestWithParam<Attack> {
 protected:
  /// Plays a duel; `attack` runs one second into the race, or, with none, the opponent leaves
  /// then when the attack would have turned it out.
  Outcome Play(const Attack& attack, bool attacking) {
    LoopbackNetwork network;
    network.SetDelay(0.05f);
    ArenaDevice honest(network);
    honest.Meet(true, {{"M", MethodArg(2)}, {"P", MethodArg(1)}, {"B", MethodArg(std::string("4:2,13:2"))}});
    Opponent opponent(network);
    int racingFrames = 0;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      honest.engine().Step(kFrame);
      honest.Release();
      Arena* arena = honest.arena();
      if (!arena) continue;
      // The honest player waits in its room when the opponent comes looking for one.
      if (!opponent.started) {
        opponent.JoinAndAnnounce(attacking ? attack.nickname : "Rival", attacking ? attack.spawnName : "Rival");
      }
      opponent.Step();
      if (DuelProbe(honest.engine()).AimIsOnHead()) honest.Tap();
      if (arena->gameState == Arena::kDuelRacing && ++racingFrames == 60) {
        if (attacking) attack.run(opponent, honest);
        else if (attack.turnsTheCheaterOut) opponent.client.Disconnect();
      }
      Observe(honest, network);
      if (arena->PanelWin->activeSelf() || arena->PanelLose->activeSelf()) break;
    }
    refusals = honest.player.network.refusals();
    server = network.server().peerLog();
    Arena* arena = honest.arena();
    if (!arena) return {};
    return honest.On([&] {
      return Outcome{arena->gameState,
                     arena->gameState == Arena::kDuelWon ? arena->txtWinDesc->text : arena->txtLoseDesc->text,
                     GameMaster::UserCoin(),
                     GameMaster::DuelWinNumber(),
                     GameMaster::DuelScore(),
                     GameMaster::HaveAddCoins()};
    });
  }

  void Observe(ArenaDevice& honest, const LoopbackNetwork& network) {
    peaks.objects = std::max(peaks.objects, honest.engine().liveObjectCount());
    peaks.queuedBytes = std::max(peaks.queuedBytes, honest.player.network.peakQueuedBytes());
    peaks.serverBufferedBytes = std::max(peaks.serverBufferedBytes, network.server().bufferedBytes());
    if (Arena* arena = honest.arena()) friendName = arena->friendName;
  }

  Peaks peaks;
  Refusals refusals;
  PeerLog server;
  std::string friendName;
};

TEST_P(HostilePeer, TheHonestSideEndsAsWithoutTheAttackWithinItsBounds) {
  const Attack& attack = GetParam();
  const Outcome control = Play(attack, false);
  const Peaks controlPeaks = peaks;
  ASSERT_EQ(control.gameState, Arena::kDuelWon) << "the control run: " << control;
  peaks = {};
  const Outcome attacked = Play(attack, true);
  EXPECT_EQ(attacked, control);
  for (Refusal kind : attack.honestRefuses) EXPECT_GT(refusals.Of(kind), 0u) << RefusalName(kind);
  for (PeerFault fault : attack.serverCounts) EXPECT_GT(server.Total(fault), 0u) << PeerFaultName(fault);
  EXPECT_LE(peaks.objects, kMostObjects) << "the control run held " << controlPeaks.objects;
  RecordProperty("peak_objects", static_cast<int>(peaks.objects));
  RecordProperty("control_peak_objects", static_cast<int>(controlPeaks.objects));
  RecordProperty("peak_queued_bytes", static_cast<int>(peaks.queuedBytes));
  RecordProperty("refused_calls", static_cast<int>(refusals.total()));
  EXPECT_LE(peaks.queuedBytes, RoomClient::kMaxQueuedBytes);
  EXPECT_LE(peaks.serverBufferedBytes, ServerCaps{}.bufferedBytesPerRoom);
  EXPECT_LE(friendName.size(), kMaxPlayerNameChars * 4) << "at most 16 characters of at most 4 bytes";
  EXPECT_EQ(friendName, CleanPlayerName(friendName));
}

/// The view id of the honest player's current enemy.
int HonestEnemyView(ArenaDevice& honest) {
  LocalEnemyController* enemy = honest.arena()->currentEnemy();
  const NetworkView* view = enemy ? enemy->gameObject().GetComponent<NetworkView>() : nullptr;
  return view ? view->viewId() : 0;
}

int HonestCharacterView(ArenaDevice& honest) {
  const NetworkView* view = honest.arena()->mainPlayer->GetComponent<NetworkView>();
  return view ? view->viewId() : 0;
}

std::vector<MethodArg> EnemySpawn(int viewId) { return {viewId, 3, 0, Vector3(0, -100, 0), Vector3::zero()}; }

std::vector<std::uint8_t> Garbage(int seed, std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t index = 0; index < length; ++index) bytes[index] = static_cast<std::uint8_t>((seed * 131 + index * 71) % 251);
  return bytes;
}

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

const Attack kAttacks[] = {
    {"MethodsThatAreNoRemoteCalls",
     [](Opponent& cheater, ArenaDevice& honest) {
       // Send the honest player home, start its race again and charge its fee, make its enemy
       // shoot at once and hide its character.
       for (const char* method : {"OnClickExit", "StartGame", "CheckEnemyDie", "ShowGameLose"}) cheater.Call(method, {});
       for (int repeat = 0; repeat < 9; ++repeat) cheater.Call("ShowReadyToBattle", {});
       cheater.Call("FireToPlayer", {}, HonestEnemyView(honest), CallTarget::Others);
       cheater.Call("CallAutoFireToPlayer", {}, HonestEnemyView(honest), CallTarget::Others);
       cheater.Call("HidePlayer", {}, HonestCharacterView(honest), CallTarget::Others);
       cheater.Call("PlayerHitTarget", {}, HonestCharacterView(honest), CallTarget::Others);
     },
     false,
     {Refusal::NotARemoteCall},
     {PeerFault::ForeignView}},
    {"RemoteCallsFromThePeerNotAllowedToSendThem",
     [](Opponent& cheater, ArenaDevice&) {
       // Only the master starts the battle, and the guest is not the master.
       for (int repeat = 0; repeat < 9; ++repeat) cheater.Call("ReadyToBattle", {}, Arena::kArenaViewId, CallTarget::Others);
       // A call that claims another sender is not a message a client may send.
       cheater.client.SendBytes(Encode(ServerMessage{CallMessage{1, Arena::kArenaViewId, "ReadyToBattle", {}}}));
       cheater.Call("SpawnPlayerOnNetwork", {2999, 1, 9, std::string("x"), std::string(""), 1, 0, kSpot}, Arena::kArenaViewId);
     },
     false,
     {Refusal::WrongSender, Refusal::WrongArguments},
     {PeerFault::Malformed}},
    {"SpawnsOnTakenOrForeignViewIds",
     [](Opponent& cheater, ArenaDevice& honest) {
       for (int viewId : {Arena::kArenaViewId, HonestCharacterView(honest), HonestEnemyView(honest), 0, -5, 2000, 3001}) {
         cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(viewId));
       }
       cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(cheater.characterView));
       cheater.Call("SpawnPlayerOnNetwork",
                    {cheater.characterView + 1, 1, 9, std::string("again"), std::string(""), 1, 0, kSpot, kStartEuler});
       cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(cheater.characterView + 2));
       cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(cheater.characterView + 2));
     },
     false,
     {Refusal::SpawnOutOfRange, Refusal::SpawnOfTakenView, Refusal::TooMany},
     {}},
    {"MoreSpawnsThanTheMapHasEnemies",
     [](Opponent& cheater, ArenaDevice&) {
       for (int index = 0; index < 60; ++index) cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(cheater.characterView + 1 + index));
     },
     false,
     {Refusal::TooMany},
     {}},
    {"AFloodOfSpawns",
     [](Opponent& cheater, ArenaDevice&) {
       for (int index = 0; index < 3000; ++index) cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(cheater.characterView + 1 + index % 998));
     },
     true,
     {},
     {PeerFault::OverRateLimit}},
    {"OversizedAndBufferFillingCalls",
     [](Opponent& cheater, ArenaDevice&) {
       // 64 texts of 4 KiB: the largest message the wire format can carry, 262 KB.
       std::vector<MethodArg> huge(kMaxWireListLength, MethodArg(std::string(kMaxWireTextBytes, 'x')));
       cheater.Call("SpawnEnemyOnNetwork", huge);
       for (int index = 0; index < 30; ++index) cheater.Call("Pad", {std::string(1800, 'p')});
     },
     false,
     {Refusal::NotARemoteCall},
     {PeerFault::TooLarge, PeerFault::BufferCapReached}},
    {"LongNamesWithControlCharacters",
     [](Opponent&, ArenaDevice&) {},
     false,
     {},
     {},
     std::string(1500, 'N'),
     "\x1b[2J" + std::string(1500, 'W') + "\n\t"},
    {"StreamsOnViewsOfOthers",
     [](Opponent& cheater, ArenaDevice& honest) {
       for (int viewId : {HonestCharacterView(honest), HonestEnemyView(honest), Arena::kArenaViewId}) {
         for (int repeat = 0; repeat < 20; ++repeat) {
           cheater.client.SendBytes(Encode(ClientMessage{SendStreamMessage{
               viewId, {MethodArg(Vector3(0, -50, 0)), MethodArg(Quaternion::identity()), MethodArg(0.0f), MethodArg(100),
                        MethodArg(100), MethodArg(100)}}}));
         }
       }
     },
     false,
     {Refusal::WrongSender},
     {PeerFault::ForeignView}},
    {"BulletsAsFastAsTheServerLets",
     [](Opponent& cheater, ArenaDevice&) {
       const int enemyView = cheater.characterView + 1;
       cheater.Call("SpawnEnemyOnNetwork", EnemySpawn(enemyView));
       for (int shot = 0; shot < 250; ++shot) {
         cheater.Call("GunFireBulletOnNetwork", {Vector3(4, 2, -2), Vector3(0, 0, 1)}, cheater.characterView,
                      CallTarget::Others);
         cheater.Call("EnemyGunFireBulletOnNetwork", {Vector3(4, 2, -2), Vector3(0, 0, -1)}, enemyView,
                      CallTarget::Others);
       }
     },
     false,
     {},
     {}},
    {"MalformedMessages",
     [](Opponent& cheater, ArenaDevice&) {
       for (int index = 0; index < 400; ++index) cheater.client.SendBytes(Garbage(index, 1 + index % 97));
     },
     false,
     {},
     {PeerFault::Malformed}},
};

INSTANTIATE_TEST_SUITE_P(Attacks, HostilePeer, ::testing::ValuesIn(kAttacks),
                         [](const ::testing::TestParamInfo<Attack>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvolo::testing
