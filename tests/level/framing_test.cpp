// What the player sees of a fight on the real levels, early, late and with their bosses, on a
// 9:16 and a tall 9:19.5 portrait screen: while the character aims and the enemy waits at its
// post, both stand in view between the top bar and the bottom of the screen, each at least a
// tenth of the screen tall, and the enemy's gun points back at the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "engine/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/template/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "level_fixture.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

constexpr int kStrongestGun = 60;

/// The top of an enemy's head and what it wears, above the head's hit sphere.
constexpr float kHatAboveHead = 0.45f;

/// What was seen of the fights of one level, at their worst.
struct FightViews {
  int frames = 0;          ///< frames with the character aiming at an enemy waiting at its post
  int fights = 0;          ///< enemies seen waiting at their posts
  bool sawBoss = false;
  float lowestGap = 1e9f;  ///< pixels from the highest enemy head to the top bar's lower edge
  float lowestFeet = 1e9f; ///< the character's feet, pixels above the bottom of the screen
  float nearestSide = 1e9f; ///< pixels from either character to the nearer side of the screen
  float widestGunAngle = 0;
  float shortestPlayer = 1e9f;  ///< the character's height on the screen, in pixels
  float shortestEnemy = 1e9f;
};

/// How tall `actor` shows on the screen: from the lowest to the highest corner of the boxes
/// around its looks (the aim fan, lying flat around its feet, left out).
float ScreenHeight(const Camera& camera, const GameObject& actor) {
  float low = 1e9f, high = -1e9f;
  for (const MeshLook* look : actor.GetComponentsInChildren<MeshLook>()) {
    if (look->shape == LookShape::Fan || !look->enabled()) continue;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vector3 local = look->center + Vector3(sign.x * look->size.x, sign.y * look->size.y, sign.z * look->size.z);
      const float y = camera.WorldToScreenPoint(look->transform().TransformPoint(local)).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  return high - low;
}

struct Screen {
  const char* name;
  Vector2 size;
};

class Framing : public ::testing::TestWithParam<std::tuple<Screen, int>> {
 protected:
  void SetUp() override {
    RegisterGameComponentsOnce();
    engine.SetScreenSize(screen());
    engine.SetClock(std::make_unique<FixedClock>(63845229600));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    library = InstallTemplateLoader(engine);
    engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
  }

  Vector2 screen() const { return std::get<0>(GetParam()).size; }

  /// The lower edge of the top bar (score, coins, level progress or the boss's health bar and
  /// name), in screen pixels from the bottom.
  float TopBarBottom() {
    float bottom = screen().y;
    for (const char* part : {"MainCanvas/TxtScore", "MainCanvas/CoinBar", "MainCanvas/LevelProgress"}) {
      const GameObject* object = engine.Find(part);
      EXPECT_NE(object, nullptr) << part;
      if (object) bottom = std::min(bottom, object->GetComponent<RectTransform>()->screenRect().min.y);
    }
    // The boss's health bar and name, hidden until its fight, take the level progress' place.
    const GameController& controller = *GameController::Of(engine);
    const Text* bossName = controller.txtBossName.Get();
    for (const GameObject* part : {controller.bossHpBarBg.Get(), bossName ? &bossName->gameObject() : nullptr}) {
      EXPECT_NE(part, nullptr) << "the boss's health bar and name";
      if (part) bottom = std::min(bottom, part->GetComponent<RectTransform>()->screenRect().min.y);
    }
    return bottom;
  }

  /// Plays `level` with a bot that taps when the muzzle's ray meets the head near its centre, to its end or
  /// to the bot's defeat.
  FightViews Watch(int level) {
    GameMaster::SetUserLevel(level);
    GameMaster::SetNeedShowNextWanted(0);
    GameMaster::SetCurrGunId(kStrongestGun);  // so that the bot clears the late levels too
    EXPECT_TRUE(library->BuildLayout(engine, "Scenes/Home")) << library->lastError();
    engine.Step(kFrame);
    GameController& controller = *GameController::Of(engine);
    controller.OnClickStart();
    const float topBar = TopBarBottom();
    FightViews views;
    for (int frame = 0; frame < 60 * 120 && probe.enemyIndex() <= probe.enemyCount(); ++frame) {
      const EnemyController* enemy = controller.scriptEnemy.Get();
      const GameObject* player = controller.mainPlayer.Get();
      if (probe.TapWouldFire() && enemy && player && controller.enemyState == GameController::kEnemyWaiting) {
        Look(*enemy, *player, topBar, views);
      }
      if (AimNearHeadCentre()) {
        engine.input().QueuePress(Vector2(225, 400));
        engine.input().QueueRelease(Vector2(225, 400));
      }
      engine.Step(kFrame);
    }
    return views;
  }

  /// Whether a tap would fire now with the muzzle's ray through the inner half of the head: the
  /// spread of high levels may tilt a shot at the head's edge past it.
  bool AimNearHeadCentre() const {
    MuzzleRay ray;
    const Collider* head = probe.EnemyHead();
    if (!probe.AimIsOnHead() || !head || !probe.PlayerMuzzleRay(ray)) return false;
    const WorldShape sphere = head->worldShape();
    const Vector3 toCentre = sphere.a - ray.origin;
    const Vector3 nearest = ray.origin + ray.direction * Vector3::Dot(toCentre, ray.direction);
    return Vector3::Distance(nearest, sphere.a) <= sphere.radius / 2;
  }

  void Look(const EnemyController& enemy, const GameObject& player, float topBar, FightViews& views) {
    const Camera& camera = *Camera::Main(engine);
    const Collider* head = enemy.HeadCollider();
    const GameObject* muzzle = enemy.gunFirePos.Get();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(muzzle, nullptr);
    const float scale = head->transform().lossyScale().y;  // bosses are bigger
    const Vector3 hat = camera.WorldToScreenPoint(head->transform().position() + Vector3::up() * (kHatAboveHead * scale));
    const Vector3 feet = camera.WorldToScreenPoint(player.transform().position());
    const Vector3 chest = player.transform().position() + Vector3::up() * EnemyController::kChestHeight;
    const Vector3 toChest = chest - muzzle->transform().position();
    if (views.frames++ == 0 || &enemy != lastEnemy) ++views.fights;
    lastEnemy = &enemy;
    views.sawBoss = views.sawBoss || enemy.enemyType == EnemyController::kTypeBoss;
    views.lowestGap = std::min(views.lowestGap, topBar - hat.y);
    views.lowestFeet = std::min(views.lowestFeet, feet.y);
    views.nearestSide = std::min({views.nearestSide, hat.x, feet.x, screen().x - hat.x, screen().x - feet.x});
    views.widestGunAngle = std::max(views.widestGunAngle, Vector3::Angle(muzzle->transform().forward(), toChest));
    views.shortestPlayer = std::min(views.shortestPlayer, ScreenHeight(camera, player));
    views.shortestEnemy = std::min(views.shortestEnemy, ScreenHeight(camera, enemy.gameObject()));
  }

  const EnemyController* lastEnemy = nullptr;
  Engine engine{7};
  LevelProbe probe{engine};
  std::shared_ptr<TemplateLibrary> library;
};

TEST_P(Framing, BothCharactersStandTallBelowTheTopBarAndTheEnemyAimsAtThePlayer) {
  const FightViews views = Watch(std::get<1>(GetParam()));
  EXPECT_GE(views.fights, 3) << "the level had fights to watch";
  EXPECT_TRUE(views.sawBoss) << "the boss's fight was watched";
  EXPECT_GT(views.lowestGap, 0) << "the enemy's head rose under the top bar";
  EXPECT_GT(views.lowestFeet, screen().y / 16) << "the character sank to the bottom edge of the screen";
  EXPECT_GE(views.shortestPlayer, screen().y / 10) << "the character is too small to read";
  EXPECT_GE(views.shortestEnemy, screen().y / 10) << "the enemy is too small to read";
  EXPECT_GT(views.nearestSide, 0) << "a character left the screen at a side";
  EXPECT_LT(views.widestGunAngle, 10) << "the waiting enemy's gun points away from the character";
}

// Level 1 plays the first map; level 9 the stored map, with more enemies; level 20 a later map
// with many enemies.
INSTANTIATE_TEST_SUITE_P(Portrait, Framing,
                         ::testing::Combine(::testing::Values(Screen{"9x16", {450, 800}}, Screen{"9x19_5", {450, 975}}),
                                            ::testing::Values(1, 9, 20)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Level" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tarvolo::testing
