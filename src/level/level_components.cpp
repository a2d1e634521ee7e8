/*
 * Binds each level component type to the name that content uses for it, and its settable members
 * to string keys. RegisterLevelComponents is the one entry point; it hands the same registry to
 * six helpers, one per area of the level, and these chain the bindings onto each type as they
 * register it. No component is created here: the registry only learns names and member pointers,
 * which the later loading of templates and scenes relies on. Characters, enemies and guns go
 * through shared registration templates instead of listing their members in place.
 */
#include "level/level_components.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/actor_registration.h"
#include "level/bonus_coin_info.h"
#include "level/boss_info.h"
#include "level/bullet_controller.h"
#include "level/bullet_trail.h"
#include "level/coin_move.h"
#include "level/coin_rotate.h"
#include "level/continus_game.h"
#include "level/def_controller.h"
#include "level/destory_self.h"
#include "level/die_effect.h"
#include "level/enemy_animator.h"
#include "level/enemy_bullet_controller.h"
#include "level/enemy_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/fill_sweep.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/ignore_ui_raycast_when_inactive.h"
#include "level/indicator_conroller.h"
#include "level/look_to_camera.h"
#include "level/move_coin.h"
#include "level/move_up_on_ui.h"
#include "level/parachup_controller.h"
#include "level/player_controller.h"
#include "level/scroll_uv.h"
#include "level/skull_rotate.h"
#include "level/smooth_camera_follow.h"
#include "level/ufo_conntroller.h"
#include "level/ufo_base_conntroller.h"

namespace tarvolo {

namespace {

// The keys are the content's spelling of each member and have to match it letter for letter,
// including odd ones such as footStepeff and PanelContinusGame. The compiler checks the member
// pointer but not the string, so renaming a member shows up here at build time, while a changed
// key still builds and no longer matches the content that uses it.
void RegisterGameController(ComponentRegistry& registry) {
  // Only members set from content belong in this chain. The running state that LevelProbe reads,
  // such as gameState, currEnemyIndex, scriptPlayer and scriptEnemy, is not bound, so content
  // cannot set it through these keys.
  registry.Register<GameController>("GameController")
      .Ref("PanelMain", &GameController::PanelMain)
      .Ref("TxtScore", &GameController::TxtScore)
      .Ref("imgLevelBg", &GameController::imgLevelBg)
      .Ref("imgLevelPro", &GameController::imgLevelPro)
      .Ref("imgLevelFor", &GameController::imgLevelFor)
      .Ref("txtLevelPro", &GameController::txtLevelPro)
      .Ref("imgLevelProValue", &GameController::imgLevelProValue)
      .Ref("imgWantedPro", &GameController::imgWantedPro)
      .Ref("wantedBadge", &GameController::wantedBadge)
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
      .Ref("rectIconCoin", &GameController::rectIconCoin)
      .Field("levelPanels", &GameController::levelPanels)
      .Ref("txtIncreaseScoreEff", &GameController::txtIncreaseScoreEff)
      .Ref("HeadShotEff", &GameController::HeadShotEff)
      .Ref("X2Effect", &GameController::X2Effect)
      .Ref("X3Effect", &GameController::X3Effect)
      .Ref("SplashEff", &GameController::SplashEff)
      .Ref("introHeadShot", &GameController::introHeadShot)
      .Ref("txtIntroHeadShot", &GameController::txtIntroHeadShot)
      .Ref("requireHeadshotInfo", &GameController::requireHeadshotInfo)
      .Ref("txtRequiredHeadShotTotal", &GameController::txtRequiredHeadShotTotal)
      .Ref("requireHeadshotEffect", &GameController::requireHeadshotEffect)
      .Ref("txtRequireHeadshotEffectNumber", &GameController::txtRequireHeadshotEffectNumber)
      .Ref("introTimeLimit", &GameController::introTimeLimit)
      .Ref("requireTimeCountdownInfo", &GameController::requireTimeCountdownInfo)
      .Ref("txtRequireTimeCountdown", &GameController::txtRequireTimeCountdown)
      .Ref("timeoutEffect", &GameController::timeoutEffect)
      .Ref("BossAlert", &GameController::BossAlert)
      .Ref("bossHpBarBg", &GameController::bossHpBarBg)
      .Ref("bossHpBarValue", &GameController::bossHpBarValue)
      .Ref("txtBossName", &GameController::txtBossName)
      .Ref("PanelBlackList", &GameController::PanelBlackList)
      .Ref("btnCloseBackList", &GameController::btnCloseBackList)
      .Ref("btnClaimRewardBackList", &GameController::btnClaimRewardBackList)
      .Ref("blackListBossInfo", &GameController::blackListBossInfo)
      .Ref("panelBossReward", &GameController::panelBossReward)
      .Field("subBlood", &GameController::subBlood)
      .Field("subBullet", &GameController::subBullet)
      .Field("wallImpactTemplate", &GameController::wallImpactTemplate)
      .Field("rollerTemplate", &GameController::rollerTemplate)
      .Field("gateTemplate", &GameController::gateTemplate)
      .Field("shieldTemplates", &GameController::shieldTemplates)
      .Field("coinTemplate", &GameController::coinTemplate)
      .Field("moveCoinTemplate", &GameController::moveCoinTemplate)
      .Field("txtIncreaseCoinEff", &GameController::txtIncreaseCoinEff)
      .Field("txtDamageEff", &GameController::txtDamageEff)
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
      .Field("listSoundHitDamage", &GameController::listSoundHitDamage)
      .Ref("PanelContinusGame", &GameController::PanelContinusGame)
      .Ref("PanelGameOver", &GameController::PanelGameOver)
      .Ref("txtLevelGameOver", &GameController::txtLevelGameOver)
      .Ref("txtBestScoreGameOver", &GameController::txtBestScoreGameOver)
      .Ref("btnWatchAdsToGetCoin", &GameController::btnWatchAdsToGetCoin)
      .Ref("PanelReloadRewardAds", &GameController::PanelReloadRewardAds)
      .Ref("PanelDailyReward", &GameController::PanelDailyReward);
}

// UFOConntroller here and UFOBaseConntroller among the effects are separate types with a speed
// each; a key belongs to the type it is chained on, so the two do not clash.
void RegisterLevelEnd(ComponentRegistry& registry) {
  registry.Register<UFOConntroller>("UFOConntroller")
      .Field("flyToTarget", &UFOConntroller::flyToTarget)
      .Field("speed", &UFOConntroller::speed);
  registry.Register<ContinusGame>("ContinusGame")
      .Ref("scriptGameController", &ContinusGame::scriptGameController)
      .Ref("btnCancel", &ContinusGame::btnCancel)
      .Ref("BarVal", &ContinusGame::BarVal)
      .Field("timeOut", &ContinusGame::timeOut);
}

// The character and enemy helpers are templates on the component type, so their bindings are
// written there and another type can reuse them under its own name. To expose a new member of
// PlayerController or EnemyController, look in those helpers first; EnemyAnimator and
// ParachupController are registered in place.
void RegisterActors(ComponentRegistry& registry) {
  RegisterCharacter<PlayerController>(registry, "PlayerController");
  RegisterEnemy<EnemyController>(registry, "EnemyController");
  registry.Register<EnemyAnimator>("EnemyAnimator");
  registry.Register<ParachupController>("ParachupController")
      .Field("speedUp", &ParachupController::speedUp)
      .Field("rotSpeed", &ParachupController::rotSpeed);
}

void RegisterGunsAndBullets(ComponentRegistry& registry) {
  RegisterGun<GunController>(registry, "GunController");
  // No damage key is bound for bullets: GunController::Fire writes the gun's damage into each
  // bullet it launches, so the player's damage is tuned on the gun rather than on the bullet
  // template.
  registry.Register<BulletController>("BulletController");
  RegisterEnemyGun<EnemyGunController>(registry, "EnemyGunController");
  registry.Register<EnemyBulletController>("EnemyBulletController");
  registry.Register<BonusCoinInfo>("BonusCoinInfo").Field("bonusValue", &BonusCoinInfo::bonusValue);
  // CoinMove and the MoveCoin of the scoring UI are two types; swapping the names would attach the
  // wrong one and leave its keys unmatched.
  registry.Register<CoinMove>("CoinMove").Field("speed", &CoinMove::speed);
}

// Keys may repeat across types: speedUp is used by MoveUpOnUI and ParachupController, and
// txtBossName by BossInfo and GameController. Each Register call starts a fresh chain, so a line
// moved into another chain would offer a member pointer of the wrong class.
void RegisterScoringUi(ComponentRegistry& registry) {
  registry.Register<MoveCoin>("MoveCoin").Ref("rect", &MoveCoin::rect);
  registry.Register<MoveUpOnUI>("MoveUpOnUI")
      .Ref("txtContent", &MoveUpOnUI::txtContent)
      .Ref("rect", &MoveUpOnUI::rect)
      .Field("speedUp", &MoveUpOnUI::speedUp)
      .Field("colorA", &MoveUpOnUI::colorA)
      .Field("colorB", &MoveUpOnUI::colorB);
  registry.Register<FillSweep>("FillSweep").Field("duration", &FillSweep::duration).Ref("image", &FillSweep::image);
  registry.Register<BossInfo>("BossInfo")
      .Ref("Lock", &BossInfo::Lock)
      .Ref("Unlock", &BossInfo::Unlock)
      .Ref("imgBossIcon", &BossInfo::imgBossIcon)
      .Ref("txtBossName", &BossInfo::txtBossName);
}

// DieEffect, CoinRotate and IgnoreUiRaycastWhenInactive have no keys but still need their line,
// because a component that is not registered has no name for a template to ask for.
void RegisterEffects(ComponentRegistry& registry) {
  registry.Register<SmoothCameraFollow>("SmoothCameraFollow").Ref("target", &SmoothCameraFollow::target);
  registry.Register<DieEffect>("DieEffect");
  registry.Register<BulletTrail>("BulletTrail").Field("maxLength", &BulletTrail::maxLength);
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
  // These two handles can be linked by content or set later through SetTarget; the marker waits
  // until both are present, so a layout may leave them out.
  registry.Register<IndicatorConroller>("IndicatorConroller")
      .Ref("mainTarget", &IndicatorConroller::mainTarget)
      .Ref("headTarget", &IndicatorConroller::headTarget);
}

}  // namespace

// No type named here is registered by two helpers, so their order does not decide which binding
// wins. A new component needs its include and a Register line in one of these helpers before
// content can name it. The registry is passed down rather than fetched by each helper, so the same
// bindings can fill a separate registry as well as the default one.
void RegisterLevelComponents(ComponentRegistry& registry) {
  RegisterGameController(registry);
  RegisterActors(registry);
  RegisterGunsAndBullets(registry);
  RegisterScoringUi(registry);
  RegisterEffects(registry);
  RegisterLevelEnd(registry);
}

}  // namespace tarvolo
