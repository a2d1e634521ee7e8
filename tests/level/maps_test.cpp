// The level content under assets/, loaded through the engine's template loader: every map's
// road can carry the longest level the game allows, its stops and posts face the right way,
// its blocks are solid walls with ground under every point and nothing in a line of fire;
// every template the level creates builds, with the components, rig and tagged colliders the
// level code needs; the home scene's layout wires the level controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/builtin_components.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/render/particle_emitter.h"
#include "engine/template/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/bullet_controller.h"
#include "level/def_controller.h"
#include "level/die_effect.h"
#include "level/enemy_bullet_controller.h"
#include "level/enemy_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/layers.h"
#include "level/level_components.h"
#include "level/level_tables.h"
#include "level/parachup_controller.h"
#include "level/player_controller.h"
#include "level/road_point.h"
#include "level/smooth_camera_follow.h"
#include "profile/catalogue.h"
#include "profile/profile_components.h"

namespace tarvolo {
namespace {

// Maps are numbered from 0, so the last one loaded is Map_048.
constexpr int kMapCount = 49;
// Sideways distance of the gun hand from the character's centre line. Because of it a character
// that faces its target squarely would shoot past it, which is what the turn in AimFrom corrects.
constexpr float kGunHandOffset = 0.6f;
constexpr float kGunHandHeight = 0.85f;     // above the feet, where shots leave from
constexpr float kBodyCentre = 0.7f;         // of an enemy, above its feet
constexpr float kHeadCentre = 1.16f;
constexpr float kLargestBossHealthFactor = 2.4f;
constexpr float kHiddenAbove = 7.7f;
// How far below and above the player's stop a block's own position may lie and still count as in
// view.
constexpr float kViewBelow = 8, kViewAbove = 21;
// Far enough up the enemy count table to give its largest value, 16, which the road test asserts
// before it relies on it.
constexpr int kLongestLevel = 1000;

const std::vector<int> kOutfits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                   101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};

// The test framework builds a new fixture for each test, but the component types belong to the
// whole process, so the registration runs a single time however many fixtures are constructed.
void RegisterComponentTypesOnce() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterBuiltinComponents();
    RegisterProfileComponents();
    RegisterLevelComponents();
  });
}

Vector3 Horizontal(Vector3 v) { return Vector3(v.x, 0, v.z); }

bool IsKind(const std::vector<RoadPoint>& road, int index, RoadPointKind kind) {
  // An index outside the road answers false instead of reading past the end, so callers can ask
  // about index + 3 near the last stop.
  return index >= 0 && index < static_cast<int>(road.size()) && road[static_cast<std::size_t>(index)].Is(kind);
}

/// The first road index after `from` of that kind, or -1.
int NextOfKind(const std::vector<RoadPoint>& road, int from, RoadPointKind kind) {
  // The search begins one past `from`, so passing the index of a post finds the post after it, not
  // the same one again.
  for (int index = from + 1; index < static_cast<int>(road.size()); ++index) {
    if (IsKind(road, index, kind)) return index;
  }
  return -1;
}

// Base for the tests that build real templates. Each test gets its own engine, so objects left
// over from one test cannot reach the next. The component types are registered and the asset root
// is set before anything is instantiated, because building a template depends on both.
class Content : public ::testing::Test {
 protected:
  Content() {
    RegisterComponentTypesOnce();
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    library = InstallTemplateLoader(engine);
  }

  GameObject* Load(const std::string& path) {
    GameObject* object = engine.Instantiate(path);
    // A failed load is recorded with the loader's message but does not end the test, so callers
    // still have to handle a null result.
    EXPECT_NE(object, nullptr) << path << ": " << library->lastError();
    return object;
  }

  /// Health of the toughest template of a family, read from the built templates.
  int ToughestOf(const std::string& prefix, int first, int last) {
    int toughest = 0;
    for (int number = first; number <= last; ++number) {
      GameObject* enemy = Load(prefix + ThreeDigits(number));
      // Load has already recorded the failure, so the search goes on with the remaining templates;
      // if none loads the result is 0.
      if (!enemy) continue;
      toughest = std::max(toughest, enemy->GetComponent<EnemyController>()->hp);
      // The templates are built one at a time and removed at once, so they do not pile up in the
      // scene before the maps are loaded.
      engine.DestroyImmediate(enemy);
    }
    return toughest;
  }

  Engine engine;
  std::shared_ptr<TemplateLibrary> library;
};

// ---------------------------------------------------------------- maps

/// Walks a map's road the way the level controller does, through the longest level: the
/// player's legs stop by stop, each enemy's entry and retreats, the boss's entries and the
/// gate's leg. Every index it needs must be on the road.
class RoadWalk {
 public:
  // Keeps a reference, not a copy: the road passed in must outlive the walk and must not change
  // during it.
  explicit RoadWalk(const std::vector<RoadPoint>& road) : road_(road) {}

  int playerStop() const { return stop_; }

  /// The player's leg to its next stop; false when the road has none.
  bool PlayerToNextStop() {
    // When no stop is left, stop_ becomes -1 and a further search would start over at point 0, so
    // a walk has to end at the first false.
    stop_ = NextOfKind(road_, stop_, RoadPointKind::Stop);
    return stop_ >= 0;
  }
  /// An enemy enters beyond the first post after the player's stop and takes that post.
  bool EnemyEnters() {
    const int post = NextOfKind(road_, stop_, RoadPointKind::EnemyPost);
    // The enemy comes in from the point after its post, so a post that is the road's last point is
    // not enough. With a stop at 5 and its post at 7, enemyNext_ becomes 8. This must run before
    // EnemyRetreats, which continues from that index.
    enemyNext_ = post + 1;
    return post >= 0 && enemyNext_ < static_cast<int>(road_.size());
  }
  /// After a hit it survives, the enemy runs on to its next post and the player to its next stop.
  bool EnemyRetreats() {
    // The search continues from the enemy's entry point, not from the player's stop, which would
    // find the same post again. With stops at 5 and 9 and posts at 7 and 11, an enemy that entered
    // from 8 goes on to 11 while the player moves to 9, so the two stay one post apart.
    const int post = NextOfKind(road_, enemyNext_, RoadPointKind::EnemyPost);
    if (post < 0 || post + 1 >= static_cast<int>(road_.size())) return false;
    enemyNext_ = post + 1;
    return PlayerToNextStop();
  }
  /// The running boss comes from beyond the second post and stops at the first one before it.
  bool RunningBossEnters() const {
    // Changes nothing in the walk: the boss ends at the first post, the one EnemyEnters has just
    // chosen, so the retreats that follow start from the same place. Without a first post the
    // second search is skipped, since searching from -1 would begin again at the start of the
    // road.
    const int first = NextOfKind(road_, stop_, RoadPointKind::EnemyPost);
    const int second = first < 0 ? -1 : NextOfKind(road_, first, RoadPointKind::EnemyPost);
    return second >= 0 && second + 1 < static_cast<int>(road_.size());
  }
  /// The last leg ends at the second post after the player's last stop, where the gate lands.
  bool GateLegEnds() const {
    const int first = NextOfKind(road_, stop_, RoadPointKind::EnemyPost);
    // Unlike an enemy's post, the gate's post needs no point after it, because nobody enters from
    // beyond it.
    return first >= 0 && NextOfKind(road_, first, RoadPointKind::EnemyPost) >= 0;
  }

 private:
  const std::vector<RoadPoint>& road_;
  // Index of the player's current stop. It starts at point 0, the home position, and as searches
  // exclude their starting index, the first leg looks from point 1 onward.
  int stop_ = 0;
  // Index of the point just beyond the enemy's current post, where the search for its next post
  // begins.
  int enemyNext_ = 0;
};

// Adds what the road tests share: how many volleys the toughest enemy and boss can survive, and
// helpers that load a map and probe it with rays. The volley counts are taken from the built
// templates and the gun catalogue, so a change of health or damage changes the road length that
// the walk demands.
class Maps : public Content {
 protected:
  void SetUp() override {
    int volley = 1 << 30;
    // The weakest gun decides the longest fight. A volley is the damage of one bullet times the
    // bullets fired together; the starting value is merely larger than any real volley.
    for (const auto& [id, gun] : GunCatalogue()) volley = std::min(volley, gun.damage * gun.bullet);
    const int enemyHp = ToughestOf("Enemies/Enemy_", 1, 19);
    // The factor makes the product a float, and rounding keeps a result that falls a hair under a
    // whole number from losing a point of health: 150 * 2.4 gives 360.
    const int bossHp = static_cast<int>(std::lround(ToughestOf("Enemies/Boss_", 1, 63) * kLargestBossHealthFactor));
    // Division rounded up, since a remainder of health costs one more volley. With a volley of 10,
    // 360 health takes (360 + 9) / 10 = 36 volleys and 361 takes 37.
    enemyVolleys = (enemyHp + volley - 1) / volley;
    bossVolleys = (bossHp + volley - 1) / volley;
  }

  // The objects belong to the engine. The block pointers are valid until the root is destroyed,
  // which the tests do at the end of each round.
  struct LoadedMap {
    GameObject* root = nullptr;
    std::vector<RoadPoint> road;
    std::vector<GameObject*> blocks;
  };

  LoadedMap LoadMap(int number) {
    LoadedMap map;
    map.root = Load("Maps/Map_" + ThreeDigits(number));
    // A map that did not load comes back with an empty road and no blocks, so callers check those
    // before they index into them.
    if (!map.root) return map;
    Transform* points = map.root->transform().Find("Points");
    Transform* road = map.root->transform().Find("Road");
    EXPECT_NE(points, nullptr);
    EXPECT_NE(road, nullptr);
    if (points) LoadRoadPoints(*points, map.road);
    if (road) {
      // Just the direct children of Road count as blocks; anything nested deeper is not collected
      // here.
      for (Transform* block : road->children()) map.blocks.push_back(&block->gameObject());
    }
    return map;
  }

  /// Where a character at `from`, facing `facing` and then turned by the aiming correction
  /// towards `target`, holds its gun hand, and the heading of its aim.
  static void AimFrom(Vector3 from, Vector3 facing, Vector3 target, Vector3& hand, Vector3& aim) {
    // Height is left out of the distance because the correction turns the character about the
    // vertical axis alone.
    const float x = Horizontal(target - from).magnitude();
    // The turn is the angle whose tangent is hand offset over distance, in degrees, and it is
    // negative because the gun is on the right and the body must turn left. At distance 6 it is
    // atan(0.6 / 6), about 5.7 degrees. The aim then passes the target's centre by roughly 0.03
    // degrees, well inside the 0.5 the tests allow.
    const Quaternion turned = Quaternion::AngleAxis(-std::atan2(kGunHandOffset, x) * 57.29578f, Vector3::up()) *
                              Quaternion::LookRotation(Horizontal(facing));
    // The hand is placed with the turned rotation, because the offset swings round with the body;
    // using the uncorrected facing would start the line at the wrong spot.
    hand = from + turned * Vector3(kGunHandOffset, kGunHandHeight, 0);
    aim = turned * Vector3::forward();
  }

  /// What solid stands between two points: "" when nothing does.
  std::string SolidBetween(Vector3 from, Vector3 to) {
    RaycastHit hit;
    const Vector3 line = to - from;
    // The direction is made unit length by dividing by the distance, so the two points must
    // differ. Just the wall layer is tested and triggers are ignored, so hit zones do not count as
    // obstacles.
    if (!PhysicsWorld::Of(engine).Raycast(from, line / line.magnitude(), line.magnitude(),
                                          LayerMask({layers::kWall}), hit, TriggerQuery::Ignore)) {
      return {};
    }
    const GameObject& block = hit.collider->gameObject();
    // The text names the block, how far along the line it stands as a fraction from 0 to 1 and the
    // height of the hit, so a failed comparison with "" shows which block to move.
    return block.name() + " at " + std::to_string(hit.distance / line.magnitude()) + " of the way, y " +
           std::to_string(hit.point.y);
  }

  /// The top of the ground right under a point, or NaN when there is none within reach.
  float GroundUnder(Vector3 point, GameObject** block = nullptr) {
    RaycastHit hit;
    // The ray starts 0.5 above the point, so ground level with it is met from outside, and its
    // length of 1.5 reaches 1 below the point. Ground lower than that counts as missing.
    if (!PhysicsWorld::Of(engine).Raycast(point + Vector3(0, 0.5f, 0), Vector3::down(), 1.5f,
                                          LayerMask({layers::kWall}), hit, TriggerQuery::Ignore)) {
      return std::nanf("");
    }
    // Written only on a hit; callers set their pointer to null first and can tell from it that
    // nothing was found.
    if (block) *block = &hit.collider->gameObject();
    return hit.point.y;
  }

  int enemyVolleys = 0;
  int bossVolleys = 0;
};

// Plays through the longest possible level on each map using indices alone. With two volleys per
// enemy and 36 for the boss, the walk uses 1 + 16 * 2 + 35 = 68 stops, and the gate then needs two
// more posts beyond the last one.
TEST_F(Maps, EveryRoadCarriesTheLongestLevelWithAPostAndAPointBeyondEveryStop) {
  const int enemies = EnemyCountForLevel(kLongestLevel);
  ASSERT_EQ(enemies, 16);
  for (int number = 0; number < kMapCount; ++number) {
    SCOPED_TRACE("map " + ThreeDigits(number));
    LoadedMap map = LoadMap(number);
    ASSERT_FALSE(map.road.empty());
    RoadWalk walk(map.road);
    // Leaves home for the first stop; the enemy checks search from the current stop, so this has
    // to come first.
    ASSERT_TRUE(walk.PlayerToNextStop());
    for (int enemy = 0; enemy < enemies; ++enemy) {
      ASSERT_TRUE(walk.EnemyEnters()) << "enemy " << enemy << " has no post beyond stop " << walk.playerStop();
      // Counting starts at 1 because the last volley kills: an enemy that takes two volleys
      // retreats once. Each retreat also moves the player on by one stop.
      for (int hit = 1; hit < enemyVolleys; ++hit) ASSERT_TRUE(walk.EnemyRetreats()) << "enemy " << enemy;
      // The kill itself costs a further leg, as the next opponent is met from a new stop.
      ASSERT_TRUE(walk.PlayerToNextStop()) << "after enemy " << enemy;
    }
    ASSERT_TRUE(walk.EnemyEnters()) << "the boss has no post beyond stop " << walk.playerStop();
    // Checked before the boss's retreats move the player, because the running entry takes place at
    // the stop where the fight begins.
    ASSERT_TRUE(walk.RunningBossEnters()) << "the running boss has no second post";
    for (int hit = 1; hit < bossVolleys; ++hit) ASSERT_TRUE(walk.EnemyRetreats()) << "boss hit " << hit;
    ASSERT_TRUE(walk.GateLegEnds()) << "no place for the gate beyond stop " << walk.playerStop();
    // Removes the map before the next one is built, so two maps never stand in the scene together.
    engine.DestroyImmediate(map.root);
  }
}

TEST_F(Maps, PointKindsFollowTheRoadPatternAndStartAtHome) {
  for (int number = 0; number < kMapCount; ++number) {
    SCOPED_TRACE("map " + ThreeDigits(number));
    LoadedMap map = LoadMap(number);
    ASSERT_GT(map.road.size(), 5u);
    // The check covers all three coordinates, so the maps share one starting place to within a
    // centimetre.
    EXPECT_LT(Vector3::Distance(map.road[0].position(), Vector3(4, 1.25f, -4)), 0.01f) << "the road starts at home";
    // between two stops: a path or jump point, a post, and a path or jump point where the next enemy comes in
    int stops = 0;
    for (int index = 1; index < static_cast<int>(map.road.size()); ++index) {
      if (!map.road[static_cast<std::size_t>(index)].Is(RoadPointKind::Stop)) continue;
      ++stops;
      // For a stop at 5, point 7 must be a post, and 6 and 8 neither post nor stop, so the next
      // stop is at 9 or later. The negative checks also pass beyond the end of the road, while the
      // check for a post does not, so even the last stop must have one.
      EXPECT_FALSE(IsKind(map.road, index + 1, RoadPointKind::EnemyPost)) << "point " << index + 1;
      EXPECT_FALSE(IsKind(map.road, index + 1, RoadPointKind::Stop)) << "point " << index + 1;
      EXPECT_TRUE(IsKind(map.road, index + 2, RoadPointKind::EnemyPost)) << "point " << index + 2;
      EXPECT_FALSE(IsKind(map.road, index + 3, RoadPointKind::EnemyPost)) << "point " << index + 3;
      EXPECT_FALSE(IsKind(map.road, index + 3, RoadPointKind::Stop)) << "point " << index + 3;
    }
    // the longest level: the first stop, two volleys of the weakest gun for each of 16 enemies of
    // 20 health, 36 for the strongest boss (150 x 2.4 health), and two fights for the exit gate
    EXPECT_GE(stops, 1 + 16 * 2 + 36 - 1 + 2);
    engine.DestroyImmediate(map.root);
  }
}

// Checks both directions of a duel with the correction applied: the player at the stop aiming at
// the post, and the enemy at the post aiming back. Road points that face slightly wrong would make
// shots miss although the positions are right.
TEST_F(Maps, StopsAimAtTheirPostAfterTheCorrectionAndPostsFaceAway) {
  for (int number = 0; number < kMapCount; ++number) {
    SCOPED_TRACE("map " + ThreeDigits(number));
    LoadedMap map = LoadMap(number);
    for (int index = 0; index < static_cast<int>(map.road.size()); ++index) {
      if (!IsKind(map.road, index, RoadPointKind::Stop)) continue;
      const int post = NextOfKind(map.road, index, RoadPointKind::EnemyPost);
      if (post < 0) continue;
      const RoadPoint& stop = map.road[static_cast<std::size_t>(index)];
      const RoadPoint& enemy = map.road[static_cast<std::size_t>(post)];
      Vector3 hand, aim;
      AimFrom(stop.position(), stop.forward(), enemy.position(), hand, aim);
      // The aim is compared with the line from the hand, not from the feet, because the hand is
      // where the shot starts. Both are flat, so a height difference between stop and post does
      // not affect the result.
      EXPECT_LT(Vector3::Angle(aim, Horizontal(enemy.position() - hand)), 0.5f) << "stop " << index;
      // The post points along the line from stop to post, the way an enemy runs on. Its reverse is
      // therefore the direction to fight in, which is why the facing is negated below.
      EXPECT_LT(Vector3::Angle(enemy.forward(), Horizontal(enemy.position() - stop.position())), 0.5f)
          << "post " << post << " must face away from stop " << index;
      // the enemy stands facing against its post and, after its own correction, aims at the stop
      AimFrom(enemy.position(), -enemy.forward(), stop.position(), hand, aim);
      EXPECT_LT(Vector3::Angle(aim, Horizontal(stop.position() - hand)), 0.5f) << "post " << post;
    }
    engine.DestroyImmediate(map.root);
  }
}

// Checks a map with rays against its real colliders: first that the blocks can be hit at all, then
// the ground under the points, then the space between each stop and its post. The first part
// matters to the rest, because a block on another layer or marked as a trigger would be invisible
// to the rays and a blocked line would look clear.
TEST_F(Maps, BlocksAreSolidWallsWithGroundUnderEveryPointAndClearLinesOfFire) {
  for (int number = 0; number < kMapCount; ++number) {
    SCOPED_TRACE("map " + ThreeDigits(number));
    LoadedMap map = LoadMap(number);
    ASSERT_FALSE(map.blocks.empty());
    for (GameObject* block : map.blocks) {
      EXPECT_EQ(block->layer(), layers::kWall) << block->name();
      const auto* collider = block->GetComponent<BoxCollider>();
      ASSERT_NE(collider, nullptr) << block->name();
      EXPECT_FALSE(collider->isTrigger) << block->name();
      EXPECT_NE(block->GetComponent<MeshLook>(), nullptr) << block->name();
    }
    for (std::size_t index = 0; index < map.road.size(); ++index) {
      const Vector3 point = map.road[index].position();
      GameObject* ground = nullptr;
      const float top = GroundUnder(point, &ground);
      // Ends the test here, since without a hit there is no height to compare and `ground` would
      // still be null.
      ASSERT_FALSE(std::isnan(top)) << "no ground under point " << index;
      EXPECT_NEAR(top, point.y, 0.02f) << "point " << index;
      if (index == 0) {
        EXPECT_LE(ground->transform().position().y, kHiddenAbove) << "the home ground is shown at the start";
      }
    }
    for (int index = 0; index < static_cast<int>(map.road.size()); ++index) {
      if (!IsKind(map.road, index, RoadPointKind::Stop)) continue;
      const int post = NextOfKind(map.road, index, RoadPointKind::EnemyPost);
      if (post < 0) continue;
      const RoadPoint& stop = map.road[static_cast<std::size_t>(index)];
      const Vector3 enemy = map.road[static_cast<std::size_t>(post)].position();
      Vector3 hand, aim;
      AimFrom(stop.position(), stop.forward(), enemy, hand, aim);
      // Two lines are tested from the same hand at height 0.85: one down to the body at 0.7 and
      // one up to the head at 1.16. A low block may cut off the first and leave the second open,
      // or the reverse for an overhang.
      EXPECT_EQ(SolidBetween(hand, enemy + Vector3(0, kBodyCentre, 0)), "") << "stop " << index << " to its post";
      EXPECT_EQ(SolidBetween(hand, enemy + Vector3(0, kHeadCentre, 0)), "") << "stop " << index << " to its post";
      // what the character stands on and fights towards is in the road view from the stop
      GameObject* underStop = nullptr;
      GameObject* underPost = nullptr;
      GroundUnder(stop.position(), &underStop);
      GroundUnder(enemy, &underPost);
      for (GameObject* ground : {underStop, underPost}) {
        ASSERT_NE(ground, nullptr);
        // This is the block's own position, not its top surface. For a stop at height 10 it has to
        // lie between 2 and 31.
        const float y = ground->transform().position().y;
        EXPECT_GE(y, stop.position().y - kViewBelow) << "stop " << index;
        EXPECT_LE(y, stop.position().y + kViewAbove) << "stop " << index;
      }
    }
    engine.DestroyImmediate(map.root);
  }
}

// ---------------------------------------------------------------- characters

/// The object of a reference, which must be set.
template <class T>
GameObject& Referenced(const Handle<T>& handle, const char* what) {
  T* target = handle.Get();
  if (!target) ADD_FAILURE() << what << " is not set";
  // The choice is made at compile time, so the branch that does not fit T is discarded: an object
  // is returned as it is, a component gives the object it sits on. Many tests call this for the
  // check alone and ignore the result.
  if constexpr (std::is_same_v<T, GameObject>) {
    return *target;
  } else {
    return target->gameObject();
  }
}

std::vector<const Collider*> TaggedColliders(GameObject& root, const char* tag) {
  std::vector<const Collider*> found;
  for (const Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
    // The tag is read from the object that holds the collider, not from the root, so a tagged root
    // does not make the colliders of its children count.
    if (collider->gameObject().CompareTag(tag)) found.push_back(collider);
  }
  return found;
}

TEST_F(Content, EveryOutfitIsAPlayerWithItsGunHandAimFanAndCollider) {
  for (int outfit : kOutfits) {
    SCOPED_TRACE("outfit " + ThreeDigits(outfit));
    GameObject* character = Load("Characters/Character_" + ThreeDigits(outfit));
    ASSERT_NE(character, nullptr);
    auto* player = character->GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->ani.Get(), nullptr);
    EXPECT_FALSE(player->ani.Get()->controllerPath.empty());
    // World coordinates are compared with the offsets directly, which works because the freshly
    // built character has not been moved. The values must match the constants that AimFrom uses,
    // or the line of fire checks on the maps would describe another hand.
    const Vector3 hand = Referenced(player->gunHandle, "gunHandle").transform().position();
    EXPECT_NEAR(hand.x, kGunHandOffset, 1e-3f);
    EXPECT_NEAR(hand.y, kGunHandHeight, 1e-3f);
    ASSERT_NE(player->circleRenderer.Get(), nullptr);
    EXPECT_EQ(player->circleRenderer.Get()->shape, LookShape::Fan);
    const auto players = TaggedColliders(*character, "Player");
    // Exactly one collider may carry the tag, and the next check requires it to sit on the
    // character's root object, beside the controller.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(&players[0]->gameObject(), character) << "the player's own contacts reach its controller";
    EXPECT_EQ(character->layer(), layers::kPlayer);
    engine.DestroyImmediate(character);
  }
}

// Runs the same checks over both families, which differ in type, health range and head size. The
// last part turns the gun holder and measures what happens to the shot, so it tests the rig's axes
// and not just that the parts exist.
TEST_F(Content, EnemiesAndBossesHaveHealthHitZonesAndAGunThatTheCorrectionTurns) {
  struct Family {
    std::string prefix;
    int last;
    int type;
    int fewest, most;
    float headRadius;
  };
  // Shared by both families, so a boss may not reuse an enemy's id either.
  std::set<int> enemyIds;
  // Bobbleheads: the head's hit sphere is 0.3 at size 1; enemies stand 1.25 tall, bosses up to 1.6.
  for (const Family& family : {Family{"Enemies/Enemy_", 19, 1, 20, 40, 0.375f},
                               Family{"Enemies/Boss_", 63, 2, 60, 150, 0.48f}}) {
    for (int number = 1; number <= family.last; ++number) {
      SCOPED_TRACE(family.prefix + ThreeDigits(number));
      GameObject* object = Load(family.prefix + ThreeDigits(number));
      ASSERT_NE(object, nullptr);
      auto* enemy = object->GetComponent<EnemyController>();
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(enemy->enemyType, family.type);
      EXPECT_GE(enemy->hp, family.fewest);
      EXPECT_LE(enemy->hp, family.most);
      EXPECT_TRUE(enemyIds.insert(enemy->enemyId).second) << "enemy id " << enemy->enemyId << " twice";
      ASSERT_NE(enemy->ani.Get(), nullptr);

      const auto bodies = TaggedColliders(*object, EnemyController::kBodyTag);
      const auto heads = TaggedColliders(*object, EnemyController::kHeadTag);
      // One body and one head zone each: a second collider with the same tag would add another
      // place for a shot to register.
      ASSERT_EQ(bodies.size(), 1u);
      ASSERT_EQ(heads.size(), 1u);
      for (const Collider* zone : {bodies[0], heads[0]}) {
        EXPECT_TRUE(zone->isTrigger);
        EXPECT_EQ(zone->gameObject().layer(), layers::kEnemyHit);
      }
      const WorldShape head = heads[0]->worldShape();
      EXPECT_GE(head.radius, 0.27f);
      // The limits are 0.3 * 1.25 = 0.375 for enemies and 0.3 * 1.6 = 0.48 for bosses; with the
      // 0.05 of slack, radii up to 0.425 and 0.53 pass.
      EXPECT_LE(head.radius, family.headRadius + 0.05f);
      EXPECT_GT(head.a.y, 1.0f);

      // the gun sits 0.6 right of the centre line and turning the holder about its z axis
      // turns the shot about the vertical, as the enemy's aiming correction expects
      GameObject& holder = Referenced(enemy->enemyGun, "enemyGun");
      auto* gun = enemy->scriptEnemyGunController.Get();
      ASSERT_NE(gun, nullptr);
      GameObject& muzzle = Referenced(gun->firePos, "firePos");
      EXPECT_NEAR(holder.transform().position().x, kGunHandOffset, 1e-3f);
      const Vector3 barrel = muzzle.transform().position() - holder.transform().position();
      EXPECT_GT(barrel.z, 0.2f) << "the muzzle is ahead of the hand";
      // The muzzle lies straight ahead of the holder, so the 0.6 of the hand is the whole sideways
      // offset and the correction angle fits the shot.
      EXPECT_NEAR(barrel.x, 0, 1e-3f);
      // Taken before the holder is turned, as it is the reference for the signed angle below.
      const Vector3 straight = muzzle.transform().forward();
      EXPECT_LT(Vector3::Angle(straight, Vector3::forward()), 0.5f);
      holder.transform().SetLocalEulerAngles(Vector3(0, 0, -10));
      const Vector3 turned = muzzle.transform().forward();
      // The sign counts as well as the size: -10 about the holder's z axis must come out as -10
      // about the vertical. A mirrored rig would turn the gun away from the player, and a tilted
      // one would fail the level check on the next line.
      EXPECT_NEAR(Vector3::SignedAngle(straight, turned, Vector3::up()), -10, 0.5f);
      EXPECT_NEAR(turned.y, 0, 1e-3f);
      engine.DestroyImmediate(object);
    }
  }
}

// Follows each gun to the bullet template it names and checks the pair, so a wrong path in a gun
// shows up here and not at the first shot.
TEST_F(Content, EveryCatalogueGunFiresItsBulletFromTheMuzzleAlongItsAxis) {
  for (const auto& [id, info] : GunCatalogue()) {
    SCOPED_TRACE("gun " + std::to_string(id) + " " + info.path);
    GameObject* object = Load("Guns/Gun_" + info.path);
    ASSERT_NE(object, nullptr);
    auto* gun = object->GetComponent<GunController>();
    ASSERT_NE(gun, nullptr);
    const Transform& muzzle = Referenced(gun->firePos, "firePos").transform();
    EXPECT_LT(Vector3::Angle(muzzle.forward(), Vector3::forward()), 0.01f);
    // The muzzle may lie anywhere along z but not off the axis; a sideways shift would add to the
    // hand's 0.6, which the aiming correction does not know about.
    EXPECT_NEAR(muzzle.position().x, 0, 1e-4f);
    EXPECT_NEAR(muzzle.position().y, 0, 1e-4f);
    EXPECT_FALSE(Referenced(gun->muzzle, "muzzle").activeSelf()) << "the flash shows only after a shot";
    // A shell object is required for this type of gun alone; other types may leave the reference
    // unset.
    if (gun->type == GunController::kTypeShowsShell) Referenced(gun->bulletDefaul, "bulletDefaul");

    GameObject* bullet = Load(gun->bulletTemplate);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet->GetComponent<BulletController>(), nullptr);
    EXPECT_EQ(bullet->layer(), layers::kPlayerBullet);
    ASSERT_NE(bullet->GetComponent<Rigidbody>(), nullptr);
    // Without gravity the bullet keeps a straight path, which is what the straight lines of fire
    // checked on the maps stand for.
    EXPECT_FALSE(bullet->GetComponent<Rigidbody>()->useGravity);
    ASSERT_NE(bullet->GetComponent<SphereCollider>(), nullptr);
    EXPECT_TRUE(bullet->GetComponent<SphereCollider>()->isTrigger);
    engine.DestroyImmediate(bullet);
    engine.DestroyImmediate(object);
  }
}

// The same gun and bullet pairing for the four enemy guns. The bullets carry their own controller
// and layer, which keeps them apart from the player's.
TEST_F(Content, EnemyGunsFireEnemyBullets) {
  for (int number = 1; number <= 4; ++number) {
    GameObject* object = Load("Guns/EnemyGun_" + ThreeDigits(number));
    ASSERT_NE(object, nullptr);
    auto* gun = object->GetComponent<EnemyGunController>();
    ASSERT_NE(gun, nullptr);
    Referenced(gun->firePos, "firePos");
    EXPECT_FALSE(Referenced(gun->muzzle, "muzzle").activeSelf());
    GameObject* bullet = Load(gun->bulletTemplate);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet->GetComponent<EnemyBulletController>(), nullptr);
    EXPECT_EQ(bullet->layer(), layers::kEnemyBullet);
    ASSERT_NE(bullet->GetComponent<SphereCollider>(), nullptr);
    EXPECT_TRUE(bullet->GetComponent<SphereCollider>()->isTrigger);
  }
}

// ---------------------------------------------------------------- effects and the home scene

TEST_F(Content, EffectsAndPropsBuildWithWhatTheLevelUses) {
  GameObject* dust = Load("Effect/DustEffect");
  ASSERT_NE(dust, nullptr);
  EXPECT_NE(dust->GetComponent<ParticleEmitter>(), nullptr);

  GameObject* roller = Load("Effect/DieRoller");
  ASSERT_NE(roller, nullptr);
  ASSERT_NE(roller->GetComponent<DieEffect>(), nullptr);
  // The component must be present but switched off in the template, otherwise it would start
  // working before it has a velocity.
  EXPECT_FALSE(roller->GetComponent<DieEffect>()->enabled()) << "the level enables it with the fling's velocity";

  // These pieces fall and come to rest on the ground, so they need gravity and a solid collider,
  // the opposite of the bullets on both counts.
  for (const char* path : {"Effect/Debris", "Effect/Blood_1", "Effect/Blood_5"}) {
    GameObject* piece = Load(path);
    ASSERT_NE(piece, nullptr) << path;
    EXPECT_EQ(piece->layer(), layers::kDebris) << path;
    ASSERT_NE(piece->GetComponent<Rigidbody>(), nullptr) << path;
    EXPECT_TRUE(piece->GetComponent<Rigidbody>()->useGravity) << path;
    ASSERT_NE(piece->GetComponent<Collider>(), nullptr) << path;
    EXPECT_FALSE(piece->GetComponent<Collider>()->isTrigger) << path;
  }
  EXPECT_NE(Load("Effect/WallImpact"), nullptr);

  GameObject* gate = Load("Props/Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->CompareTag("Gate"));
  EXPECT_EQ(gate->layer(), layers::kPickup);
  ASSERT_NE(gate->GetComponent<Collider>(), nullptr);
  // A trigger reports the contact without blocking, so the player can run into the gate.
  EXPECT_TRUE(gate->GetComponent<Collider>()->isTrigger);

  for (int number = 1; number <= 3; ++number) {
    GameObject* shield = Load("Props/Shield_" + std::to_string(number));
    ASSERT_NE(shield, nullptr);
    EXPECT_NE(shield->GetComponent<DefController>(), nullptr);
    const auto panels = shield->GetComponentsInChildren<Collider>(true);
    // Shield 1 has two panels, shield 2 three and shield 3 four. The count includes the root's own
    // collider if it has one.
    EXPECT_EQ(static_cast<int>(panels.size()), number + 1);
    for (const Collider* panel : panels) {
      EXPECT_EQ(panel->gameObject().layer(), layers::kWall) << "a panel stops shots like a wall";
      // A panel with one of these tags could be taken for the enemy's body or head when a shot
      // lands on it.
      EXPECT_FALSE(panel->gameObject().CompareTag(EnemyController::kBodyTag));
      EXPECT_FALSE(panel->gameObject().CompareTag(EnemyController::kHeadTag));
    }
    GameObject* flyer = Load("Props/BossFlyer_" + std::to_string(number));
    ASSERT_NE(flyer, nullptr);
    ASSERT_NE(flyer->GetComponent<ParachupController>(), nullptr);
    EXPECT_FALSE(flyer->GetComponent<ParachupController>()->enabled()) << "enabled when the boss has landed";
  }
  EXPECT_NE(Load("Props/BossRoller"), nullptr);
}

TEST_F(Content, TheHomeSceneWiresTheLevelController) {
  ASSERT_TRUE(library->BuildLayout(engine, "Scenes/Home")) << library->lastError();
  GameController* level = nullptr;
  // The controller is looked for on root objects, not below them; if several had one, the last
  // would be used.
  for (GameObject* root : engine.activeScene()->rootObjects()) {
    if (auto* found = root->GetComponent<GameController>()) level = found;
  }
  ASSERT_NE(level, nullptr);
  // The calls whose result is dropped are checks in themselves: an unset reference is recorded
  // under the name given.
  Referenced(level->PanelMain, "PanelMain");
  Referenced(level->TxtScore, "TxtScore");
  for (const Handle<GameObject>* part : {&level->imgLevelBg, &level->imgLevelPro, &level->imgLevelFor}) {
    Referenced(*part, "level progress");
  }
  Referenced(level->txtLevelPro, "txtLevelPro");
  Referenced(level->imgLevelProValue, "imgLevelProValue");
  Referenced(level->imgWantedPro, "imgWantedPro");
  Referenced(level->txtUserScore, "txtUserScore");
  Referenced(level->txtUserCoin, "txtUserCoin");
  EXPECT_FALSE(Referenced(level->PanelNextWanted, "PanelNextWanted").activeSelf());
  EXPECT_TRUE(Referenced(level->mainCamera, "mainCamera").CompareTag("MainCamera"));
  Referenced(level->scriptSmoothCamera, "scriptSmoothCamera");
  for (const Handle<GameObject>* object : {&level->MainCanvas, &level->LineGuide, &level->FireWorkEffect,
                                           &level->tmpPosCameraFocus, &level->BossRoller, &level->BossFlyer,
                                           &level->BossFlyer2, &level->BossFlyer3, &level->scriptHomeController}) {
    Referenced(*object, "scene object");
  }
  Referenced(level->audioSource, "audioSource");

  // the start button on the home panel starts the level
  bool startBound = false;
  for (const Button* button : level->PanelMain.Get()->GetComponentsInChildren<Button>(true)) {
    for (const ClickBinding& binding : button->onClick) {
      // Both the method name and the target must match, so a button that calls a method of the
      // same name on another object does not count. One matching binding on any button is enough.
      startBound |= binding.method == "OnClickStart" && binding.target.Get() == &level->gameObject();
    }
  }
  EXPECT_TRUE(startBound);

  // every template the controller creates builds, blood for every enemy and boss id included
  EXPECT_GE(static_cast<int>(level->subBlood.size()), 19 + 63 + 1);
  // A set, because several entries may name the same template and building each path once is
  // sufficient.
  std::set<std::string> templates(level->subBlood.begin(), level->subBlood.end());
  templates.insert(level->shieldTemplates.begin(), level->shieldTemplates.end());
  EXPECT_EQ(level->shieldTemplates.size(), 3u);
  for (const std::string* path : {&level->subBullet, &level->wallImpactTemplate, &level->rollerTemplate,
                                  &level->gateTemplate}) {
    templates.insert(*path);
  }
  for (const std::string& path : templates) {
    // Load records a failure with the path and the loop carries on, so one run lists all the
    // templates that do not build.
    GameObject* object = Load(path);
    if (object) engine.DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace tarvolo
