#include "level/level_components.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/bonus_coin_info.h"
#include "level/bullet_controller.h"
#include "level/coin_rotate.h"
#include "level/def_controller.h"
#include "level/destory_self.h"
#include "level/die_effect.h"
#include "level/enemy_animator.h"
#include "level/enemy_bullet_controller.h"
#include "level/enemy_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/ignore_ui_raycast_when_inactive.h"
#include "level/indicator_conroller.h"
#include "level/look_to_camera.h"
#include "level/parachup_controller.h"
#include "level/player_controller.h"
#include "level/scroll_uv.h"
#include "level/skull_rotate.h"
#include "level/smooth_camera_follow.h"
#include "level/ufo_base_conntroller.h"

namespace tarvolo {

namespace {

void RegisterGameController(ComponentRegistry& registry) {
  registry.Register<GameController>("GameController")
      .Ref("PanelMain", &GameController::PanelMain)
      .Ref("TxtScore", &GameController::TxtScore)
      .Ref("imgLevelBg", &GameController::imgLevelBg)
      .Ref("imgLevelPro", &GameController::imgLevelPro)
      .Ref("imgLevelFor", &GameController::imgLevelFor)
      .Ref("txtLevelPro", &GameController::txtLevelPro)
      .Ref("imgLevelProValue", &GameController::imgLevelProValue)
      .Ref("imgWantedPro", &GameController::imgWantedPro)
      .Ref("txtUserScore", &GameController::txtUserScore)
      .Ref("txtUserCoin", &GameController::txtUserCoin)
      .Ref("PanelNextWanted", &GameController::PanelNextWanted)
      .Ref("mainCamera", &GameController::mainCamera)
      .Ref("mainCam", &GameController::mainCam)
      .Ref("MainCanvas", &GameController::MainCanvas)
      .Ref("scriptSmoothCamera", &GameController::scriptSmoothCamera)
      .Ref("LineGuide", &GameController::LineGuide)
      .Ref("scriptHomeController", &GameController::scriptHomeController)
      .Ref("FireWorkEffect", &GameController::FireWorkEffect)
      .Ref("tmpPosCameraFocus", &GameController::tmpPosCameraFocus)
      .Ref("BossRoller", &GameController::BossRoller)
      .Ref("BossFlyer", &GameController::BossFlyer)
      .Ref("BossFlyer2", &GameController::BossFlyer2)
      .Ref("BossFlyer3", &GameController::BossFlyer3)
      .Field("subBlood", &GameController::subBlood)
      .Field("subBullet", &GameController::subBullet)
      .Field("wallImpactTemplate", &GameController::wallImpactTemplate)
      .Field("rollerTemplate", &GameController::rollerTemplate)
      .Field("gateTemplate", &GameController::gateTemplate)
      .Field("shieldTemplates", &GameController::shieldTemplates)
      .Ref("audioSource", &GameController::audioSource)
      .Field("clipShotgun", &GameController::clipShotgun)
      .Field("clipGunSound", &GameController::clipGunSound)
      .Field("hitWall", &GameController::hitWall)
      .Field("hitCoin", &GameController::hitCoin)
      .Field("soundClick", &GameController::soundClick)
      .Field("headShot", &GameController::headShot)
      .Field("bossAppear", &GameController::bossAppear)
      .Field("bossAppearEnd", &GameController::bossAppearEnd)
      .Field("soundSpin", &GameController::soundSpin)
      .Field("finishWatchAds", &GameController::finishWatchAds)
      .Field("victoryLevel", &GameController::victoryLevel)
      .Field("slotLose", &GameController::slotLose)
      .Field("soundHeadshotFinish", &GameController::soundHeadshotFinish)
      .Field("footStepeff", &GameController::footStepeff)
      .Field("listSoundHitDamage", &GameController::listSoundHitDamage);
}

void RegisterActors(ComponentRegistry& registry) {
  registry.Register<PlayerController>("PlayerController")
      .Ref("ani", &PlayerController::ani)
      .Ref("gunHandle", &PlayerController::gunHandle)
      .Ref("circleRenderer", &PlayerController::circleRenderer);
  registry.Register<EnemyController>("EnemyController")
      .Field("enemyId", &EnemyController::enemyId)
      .Ref("scriptEnemyGunController", &EnemyController::scriptEnemyGunController)
      .Ref("ani", &EnemyController::ani)
      .Ref("enemyGun", &EnemyController::enemyGun)
      .Field("hp", &EnemyController::hp)
      .Field("enemyType", &EnemyController::enemyType);
  registry.Register<EnemyAnimator>("EnemyAnimator");
  registry.Register<ParachupController>("ParachupController")
      .Field("speedUp", &ParachupController::speedUp)
      .Field("rotSpeed", &ParachupController::rotSpeed);
}

void RegisterGunsAndBullets(ComponentRegistry& registry) {
  registry.Register<GunController>("GunController")
      .Field("bulletTemplate", &GunController::bulletTemplate)
      .Ref("muzzle", &GunController::muzzle)
      .Ref("firePos", &GunController::firePos)
      .Field("speed", &GunController::speed)
      .Field("type", &GunController::type)
      .Ref("bulletDefaul", &GunController::bulletDefaul);
  registry.Register<BulletController>("BulletController");
  registry.Register<EnemyGunController>("EnemyGunController")
      .Ref("muzzle", &EnemyGunController::muzzle)
      .Field("bulletTemplate", &EnemyGunController::bulletTemplate)
      .Ref("firePos", &EnemyGunController::firePos)
      .Field("speed", &EnemyGunController::speed);
  registry.Register<EnemyBulletController>("EnemyBulletController");
  registry.Register<BonusCoinInfo>("BonusCoinInfo").Field("bonusValue", &BonusCoinInfo::bonusValue);
}

void RegisterEffects(ComponentRegistry& registry) {
  registry.Register<SmoothCameraFollow>("SmoothCameraFollow").Ref("target", &SmoothCameraFollow::target);
  registry.Register<DieEffect>("DieEffect");
  registry.Register<UFOBaseConntroller>("UFOBaseConntroller").Field("speed", &UFOBaseConntroller::speed);
  registry.Register<SkullRotate>("SkullRotate").Field("speed", &SkullRotate::speed);
  registry.Register<CoinRotate>("CoinRotate");
  registry.Register<DefController>("DefController").Field("speed", &DefController::speed);
  registry.Register<ScrollUV>("ScrollUV")
      .Field("scrollSpeed", &ScrollUV::scrollSpeed)
      .Field("offset", &ScrollUV::offset)
      .Ref("rend", &ScrollUV::rend);
  registry.Register<LookToCamera>("LookToCamera").Field("camForward", &LookToCamera::camForward);
  registry.Register<DestorySelf>("DestorySelf").Field("dtime", &DestorySelf::dtime);
  registry.Register<IgnoreUiRaycastWhenInactive>("IgnoreUiRaycastWhenInactive");
  registry.Register<IndicatorConroller>("IndicatorConroller")
      .Ref("mainTarget", &IndicatorConroller::mainTarget)
      .Ref("headTarget", &IndicatorConroller::headTarget);
}

}  // namespace

void RegisterLevelComponents(ComponentRegistry& registry) {
  RegisterGameController(registry);
  RegisterActors(registry);
  RegisterGunsAndBullets(registry);
  RegisterEffects(registry);
}

}  // namespace tarvolo
