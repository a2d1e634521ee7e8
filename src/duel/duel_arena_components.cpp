/*
 * Describes the duel's arena controller to the component registry, so that a scene layout can
 * create it by name and fill in its members. The bindings fall into two groups: Ref covers the
 * panels, texts, images, effects, camera and audio source the controller works with, and Field
 * covers its templates, sound clips and the list of hit sounds. RegisterDuelComponents calls this
 * last, after the actors, the network view and the matching room.
 */
#include "duel/duel_arena_components.h"

#include "duel/online_arena_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/smooth_camera_follow.h"

namespace tarvolo {

// The bindings are pointers to members, which name a place in the class and not in an object, so
// no controller has to exist when this runs. They also need the members to be accessible from
// here, so a bound member cannot simply be made private.
void RegisterDuelArenaComponents(ComponentRegistry& registry) {
  // Each string repeats the spelling of its member. The compiler checks only the member side:
  // renaming a member breaks the build here, but a mistyped string still compiles and no longer
  // matches the name in the layout. When a member is renamed, keep the string unless the layouts
  // change with it. The versus screen, the header and the win and lose panels each have their own
  // images and texts for both players, so a new detail about a player may need a binding per
  // place.
  registry.Register<OnlineArenaController>("OnlineArenaController")
      .Ref("PanelMainUI", &OnlineArenaController::PanelMainUI)
      .Ref("PanelWaitingFriend", &OnlineArenaController::PanelWaitingFriend)
      .Ref("PanelNotFound", &OnlineArenaController::PanelNotFound)
      .Ref("PanelStartBattle", &OnlineArenaController::PanelStartBattle)
      .Ref("PanelWin", &OnlineArenaController::PanelWin)
      .Ref("PanelLose", &OnlineArenaController::PanelLose)
      .Ref("PanelDisconnected", &OnlineArenaController::PanelDisconnected)
      .Ref("txtTimeCounter", &OnlineArenaController::txtTimeCounter)
      .Ref("txtWinDesc", &OnlineArenaController::txtWinDesc)
      .Ref("txtLoseDesc", &OnlineArenaController::txtLoseDesc)
      .Ref("imgPlayerToTarget", &OnlineArenaController::imgPlayerToTarget)
      .Ref("imgFriendToTarget", &OnlineArenaController::imgFriendToTarget)
      .Ref("imgPlayerAvatarOnVs", &OnlineArenaController::imgPlayerAvatarOnVs)
      .Ref("txtPlayerNameOnVs", &OnlineArenaController::txtPlayerNameOnVs)
      .Ref("txtPlayerLevelOnVs", &OnlineArenaController::txtPlayerLevelOnVs)
      .Ref("imgFriendAvatarOnVs", &OnlineArenaController::imgFriendAvatarOnVs)
      .Ref("txtFriendNameOnVs", &OnlineArenaController::txtFriendNameOnVs)
      .Ref("txtFriendLevelOnVs", &OnlineArenaController::txtFriendLevelOnVs)
      .Ref("imgPlayerAvatarOnHeader", &OnlineArenaController::imgPlayerAvatarOnHeader)
      .Ref("txtPlayerNameOnHeader", &OnlineArenaController::txtPlayerNameOnHeader)
      .Ref("txtPlayerLevelOnHeader", &OnlineArenaController::txtPlayerLevelOnHeader)
      .Ref("imgFriendAvatarOnHeader", &OnlineArenaController::imgFriendAvatarOnHeader)
      .Ref("txtFriendNameOnHeader", &OnlineArenaController::txtFriendNameOnHeader)
      .Ref("txtFriendLevelOnHeader", &OnlineArenaController::txtFriendLevelOnHeader)
      .Ref("UserImageWin", &OnlineArenaController::UserImageWin)
      .Ref("txtUserNameWin", &OnlineArenaController::txtUserNameWin)
      .Ref("FriendImageWin", &OnlineArenaController::FriendImageWin)
      .Ref("txtFriendNameWin", &OnlineArenaController::txtFriendNameWin)
      .Ref("UserImageLose", &OnlineArenaController::UserImageLose)
      .Ref("txtUserNameLose", &OnlineArenaController::txtUserNameLose)
      .Ref("FriendImageLose", &OnlineArenaController::FriendImageLose)
      .Ref("txtFriendNameLose", &OnlineArenaController::txtFriendNameLose)
      .Ref("userIndicator", &OnlineArenaController::userIndicator)
      .Ref("BossAppearEff", &OnlineArenaController::BossAppearEff)
      .Ref("HeadShotEff", &OnlineArenaController::HeadShotEff)
      .Ref("FireWorkEffect", &OnlineArenaController::FireWorkEffect)
      .Ref("MainCanvas", &OnlineArenaController::MainCanvas)
      .Ref("mainCamera", &OnlineArenaController::mainCamera)
      .Ref("scriptSmoothCamera", &OnlineArenaController::scriptSmoothCamera)
      .Ref("audioSource", &OnlineArenaController::audioSource)
      .Field("bossIconTemplate", &OnlineArenaController::bossIconTemplate)
      .Field("txtDamageEff", &OnlineArenaController::txtDamageEff)
      .Field("rollerTemplate", &OnlineArenaController::rollerTemplate)
      .Field("subBlood", &OnlineArenaController::subBlood)
      .Field("subBullet", &OnlineArenaController::subBullet)
      .Field("wallImpactTemplate", &OnlineArenaController::wallImpactTemplate)
      .Field("clipShotgun", &OnlineArenaController::clipShotgun)
      .Field("clipGunSound", &OnlineArenaController::clipGunSound)
      .Field("headShot", &OnlineArenaController::headShot)
      .Field("soundClick", &OnlineArenaController::soundClick)
      .Field("victoryLevel", &OnlineArenaController::victoryLevel)
      .Field("slotLose", &OnlineArenaController::slotLose)
      .Field("footStepeff", &OnlineArenaController::footStepeff)
      .Field("listSoundHitDamage", &OnlineArenaController::listSoundHitDamage);
}

}  // namespace tarvolo
