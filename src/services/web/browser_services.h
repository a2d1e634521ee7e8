// The outside services of the browser game: the same advert overlay and analytics files as on
// the desktop (the files live for the session only), and no local notifications, which a page
// cannot schedule.
#pragma once

#include "engine/engine.h"

namespace tarvolo {

void InstallBrowserServices(Engine& engine);

}  // namespace tarvolo
