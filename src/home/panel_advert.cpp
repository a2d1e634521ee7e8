/*
 * Ties the two advert callbacks together with a shared flag: one sets it when the reward is
 * granted, the other reads it and calls the panel's method.
 */
#include "home/panel_advert.h"

#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "services/reward_dispatch.h"

namespace tarvolo {

void RequestPanelAdvert(Component& panel, int mode, std::string paidMethod) {
  // A handle, because the panel can be gone by the time the callback runs.
  const Handle<Component> target(&panel);
  // Shared by both callbacks, since it must outlive this function.
  auto granted = std::make_shared<bool>(false);
  GameMaster::SetRewardedAdHandlers([granted] { *granted = true; },
                                    [target, granted, paidMethod] {
                                      Component* component = target.Get();
                                      if (component && *granted) component->CallMethod(paidMethod);
                                    });
  // The handlers are already set before the video is asked for.
  for (const std::string& event : RequestEvents(mode, GameMaster::UserLevel())) GameMaster::LogEventAction(event);
  if (ShowRewardedVideo(panel.engine())) return;
  if (GameController* level = GameController::staticScript()) {
    level->BindLevelEndUi();
    SetShown(level->PanelReloadRewardAds, true);
  }
}

}  // namespace tarvolo
