// Makes the profile's components known to templates and scene layouts by name:
// "GameMaster", "Localize" (field "key") and "LoadingHomeScene" (reference
// "imageProgressBar"). Call once at start-up, before the first template is loaded.
#pragma once

namespace tarvolo {

void RegisterProfileComponents();

}  // namespace tarvolo
