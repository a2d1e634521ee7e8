// What the player sees of a fight on the real levels, on a 9:16 and a tall 9:19.5 portrait
// screen: while the character aims and the enemy waits at its post, both stand in view between
// the top bar and the bottom of the screen, and the enemy's gun points back at the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "engine/clock.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/template/template_library.h"
#include "engine/ui/rect_transform.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "level_fixture.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

/// The top of an enemy's head and what it wears, above the head's hit sphere.
constexpr float kHatAboveHead = 0.45f;

/// What was seen of the fights of one level, at their worst.
struct FightViews {
  int frames = 0;          ///< frames with the character aiming at an enemy waiting at its post
  float lowestGap = 1e9f;  ///< pixels from the highest enemy head to the top bar's lower edge
  float lowestFeet = 1e9f; ///< the character's feet, pixels above the bottom of the screen
  float nearestSide = 1e9f; ///< pixels from either character to the nearer side of the screen
  float widestGunAngle = 0;
};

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

  /// The lower edge of the top bar (score, coins, level progress), in screen pixels from the
  /// bottom.
  float TopBarBottom() {
    float bottom = screen().y;
    for (const char* part : {"MainCanvas/TxtScore", "MainCanvas/CoinBar", "MainCanvas/LevelProgress"}) {
      const GameObject* object = engine.Find(part);
      EXPECT_NE(object, nullptr) << part;
      if (object) bottom = std::min(bottom, object->GetComponent<RectTransform>()->screenRect().min.y);
    }
    return bottom;
  }

  /// Plays `level` to its end with the bot that taps when the muzzle's ray meets the head.
  FightViews Watch(int level) {
    GameMaster::SetUserLevel(level);
    GameMaster::SetNeedShowNextWanted(0);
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
      if (probe.AimIsOnHead()) {
        engine.input().QueuePress(Vector2(225, 400));
        engine.input().QueueRelease(Vector2(225, 400));
      }
      engine.Step(kFrame);
    }
    EXPECT_GT(probe.enemyIndex(), probe.enemyCount()) << "the bot cleared the level";
    return views;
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
    ++views.frames;
    views.lowestGap = std::min(views.lowestGap, topBar - hat.y);
    views.lowestFeet = std::min(views.lowestFeet, feet.y);
    views.nearestSide = std::min({views.nearestSide, hat.x, feet.x, screen().x - hat.x, screen().x - feet.x});
    views.widestGunAngle = std::max(views.widestGunAngle, Vector3::Angle(muzzle->transform().forward(), toChest));
  }

  Engine engine{7};
  LevelProbe probe{engine};
  std::shared_ptr<TemplateLibrary> library;
};

TEST_P(Framing, BothCharactersStayBelowTheTopBarAndTheEnemyAimsAtThePlayer) {
  const FightViews views = Watch(std::get<1>(GetParam()));
  ASSERT_GT(views.frames, 0) << "the level had fights to watch";
  EXPECT_GT(views.lowestGap, 0) << "the enemy's head rose under the top bar";
  EXPECT_GT(views.lowestFeet, screen().y / 4) << "the character sank into the lowest quarter of the screen";
  EXPECT_GT(views.nearestSide, 0) << "a character left the screen at a side";
  EXPECT_LT(views.widestGunAngle, 10) << "the waiting enemy's gun points away from the character";
}

// Level 1 plays the first map; level 9 the stored map, with more enemies and a boss.
INSTANTIATE_TEST_SUITE_P(Portrait, Framing,
                         ::testing::Combine(::testing::Values(Screen{"9x16", {450, 800}}, Screen{"9x19_5", {450, 975}}),
                                            ::testing::Values(1, 9)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Level" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tarvolo::testing
