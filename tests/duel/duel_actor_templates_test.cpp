/*
 * Instantiates the duel's characters, enemies, guns and bullets from the real asset folder and
 * checks the parts and links they come with. The fixture gives each test a fresh engine with the
 * component types registered and the template loader installed. Make then turns a path into the
 * controller found in the new object. No frame is stepped, so the tests see the objects as they
 * are built.
 */
#include <gtest/gtest.h>

#include <string>

#include "duel/duel_enemy_guns.h"
#include "duel/duel_guns.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/remote_enemy_controller.h"
#include "duel/remote_player_controller.h"
#include "engine/engine.h"
#include "engine/template/template_library.h"
#include "level/level_tables.h"
#include "profile/catalogue.h"
#include "duel_network_fixture.h"

namespace tarvolo {
namespace {

class DuelTemplates : public ::testing::Test {
 protected:
  // All of this has to be done before the first Instantiate, which needs the types, the asset root
  // and the loader.
  DuelTemplates() {
    testing::RegisterDuelTemplateTypes();
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    InstallTemplateLoader(engine);
  }

  // Null has two causes: the template could not be made, which is recorded as a failure here, or
  // it holds no such controller, which is left to the caller to check.
  template <class Controller>
  Controller* Make(const std::string& path) {
    GameObject* made = engine.Instantiate(path);
    EXPECT_NE(made, nullptr) << path;
    return made ? made->GetComponentInChildren<Controller>(true) : nullptr;
  }

  Engine engine;
};

TEST_F(DuelTemplates, EveryCharacterOfBothSidesHasItsControllerOnANetworkView) {
  for (int outfit : {1, 15, 101, 112}) {
    const std::string id = ThreeDigits(outfit);
    for (GameObject* made : {engine.Instantiate("LocalCharacters/Local_Character_" + id),
                             engine.Instantiate("RemoteCharacters/Remote_Character_" + id)}) {
      ASSERT_NE(made, nullptr) << id;
      ASSERT_NE(made->GetComponent<NetworkView>(), nullptr) << id;
      // Exactly one serializer is expected: a view with none or with two fails.
      EXPECT_EQ(made->GetComponent<NetworkView>()->ObservedSerializers().size(), 1u) << id;
    }
    EXPECT_NE(Make<LocalPlayerController>("LocalCharacters/Local_Character_" + id)->gunHandle.Get(), nullptr);
    EXPECT_NE(Make<RemotePlayerController>("RemoteCharacters/Remote_Character_" + id)->gunHandle.Get(), nullptr);
  }
}

TEST_F(DuelTemplates, EveryEnemyAndBossOfBothSidesCarriesItsIdTypeAndDuelGun) {
  for (int id = 1; id <= 63; ++id) {
    // Ids 20 to 23 are left out. That leaves 1 to 19 as ordinary enemies and 24 to 63 as bosses,
    // 59 ids in all.
    if (id > 19 && id < 24) continue;
    const int type = id >= 24 ? EnemyController::kTypeBoss : EnemyController::kTypeOrdinary;
    auto* local = Make<LocalEnemyController>("LocalEnemies/Local_Enemy_" + ThreeDigits(id));
    auto* mirror = Make<RemoteEnemyController>("RemoteEnemies/Remote_Enemy_" + ThreeDigits(id));
    ASSERT_TRUE(local && mirror) << id;
    EXPECT_EQ(local->enemyId, id);
    EXPECT_EQ(mirror->enemyId, id);
    EXPECT_EQ(local->enemyType, type) << id;
    // The cast checks the side as well as the link: a local enemy holding a remote gun would pass
    // a plain null check but fails here.
    EXPECT_NE(dynamic_cast<LocalEnemyGunController*>(local->scriptEnemyGunController.Get()), nullptr) << id;
    EXPECT_NE(dynamic_cast<RemoteEnemyGunController*>(mirror->scriptEnemyGunController.Get()), nullptr) << id;
    // Make searches the children too, so this asks for the view on the very object that carries
    // the controller.
    EXPECT_NE(local->gameObject().GetComponent<NetworkView>(), nullptr) << id;
    EXPECT_NE(mirror->gameObject().GetComponent<NetworkView>(), nullptr) << id;
  }
}

TEST_F(DuelTemplates, EveryGunOfBothSidesFiresItsSidesBullet) {
  // The catalogue drives the loop, so a gun added there needs a local and a remote template under
  // its path.
  for (const auto& [gunId, gun] : GunCatalogue()) {
    auto* local = Make<LocalGunController>("LocalGuns/Local_Gun_" + gun.path);
    auto* mirror = Make<RemoteGunController>("RemoteGuns/Remote_Gun_" + gun.path);
    ASSERT_TRUE(local && mirror) << gun.path;
    // Instantiating the name stored in the gun shows that it leads to a real template, not just
    // that it is filled in.
    GameObject* localBullet = engine.Instantiate(local->bulletTemplate);
    GameObject* mirrorBullet = engine.Instantiate(mirror->bulletTemplate);
    ASSERT_TRUE(localBullet && mirrorBullet) << gun.path;
    EXPECT_NE(localBullet->GetComponent<LocalBulletController>(), nullptr) << gun.path;
    EXPECT_NE(mirrorBullet->GetComponent<RemoteBulletController>(), nullptr) << gun.path;
  }
}

}  // namespace
}  // namespace tarvolo
