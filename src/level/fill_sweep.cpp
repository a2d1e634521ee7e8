/*
 * Sets the fill to elapsed time over duration, so 0.15 s of 0.3 s shows half a bar; a duration of
 * 0 or less shows it full.
 */
#include "level/fill_sweep.h"

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace tarvolo {

const MethodTable& FillSweep::Methods() {
  static const MethodTable table;
  return table;
}

void FillSweep::Awake() {
  // An image assigned beforehand is kept.
  if (!image) image = GetComponent<Image>();
}

void FillSweep::OnEnable() {
  elapsed_ = 0;
  if (Image* bar = image.Get()) bar->SetFillAmount(0);
}

void FillSweep::Update() {
  elapsed_ += time().deltaTime;
  if (Image* bar = image.Get()) bar->SetFillAmount(duration > 0 ? elapsed_ / duration : 1);
}

}  // namespace tarvolo
