/*
 * Ties each class to its kTypeName and the field names used in templates to member pointers, so a
 * member can be renamed while its template name stays.
 */
#include "profile/profile_components.h"

#include "engine/template/component_registry.h"
#include "engine/ui/image.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "profile/localize.h"

namespace tarvolo {

void RegisterProfileComponents() {
  RegisterComponent<GameMaster>(GameMaster::kTypeName);
  RegisterComponent<Localize>(Localize::kTypeName).Field("key", &Localize::key);
  RegisterComponent<LoadingHomeScene>(LoadingHomeScene::kTypeName)
      .Ref("imageProgressBar", &LoadingHomeScene::imageProgressBar);
}

}  // namespace tarvolo
