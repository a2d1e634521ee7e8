// A rewarded advert asked for by a home panel that pays it itself: when the video closes
// after its reward was granted, a named method of the panel runs (the slot machine's spin,
// the wheel's second spin or doubling). A video that closes early pays nothing.
#pragma once

#include <string>

namespace tarvolo {

class Component;

/// Logs the place's request events and shows the video, or the try-again-later panel when
/// none is ready.
void RequestPanelAdvert(Component& panel, int mode, std::string paidMethod);

}  // namespace tarvolo
