/*
 * Mirrors the store's fault on screen. Update compares the current fault with shown_, the one on
 * display, and calls Show only when they differ. Show clears the canvas and builds a new strip, or
 * leaves it empty when there is no fault.
 */
#include "home/save_fault_notice.h"

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"
#include "services/overlay_ui.h"

namespace tarvolo {

namespace {

constexpr Color kStripColor{0.55f, 0.08f, 0.06f, 0.92f};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr int kFontSize = 30;
// Across the foot of the screen, over the hint and clear of the buttons.
const Placement kStrip{{0, 0}, {1, 0}, {-40, 110}, {0, 30}, {0.5f, 0}};

}  // namespace

const MethodTable& SaveFaultNotice::Methods() {
  static const MethodTable table;
  return table;
}

// The component sits on a canvas of its own, so Show may destroy all children of it.
SaveFaultNotice* SaveFaultNotice::Add(Engine& engine) {
  return CreateOverlayCanvas(engine, "SaveFaultNotice")->AddComponent<SaveFaultNotice>();
}

std::string SaveFaultNotice::TextFor(SaveFault fault) {
  // Faults other than these two share one general reason.
  const char* reason = fault == SaveFault::DiskFull   ? "SAVE_FAULT_DISK_FULL"
                       : fault == SaveFault::ReadOnly ? "SAVE_FAULT_READ_ONLY"
                                                      : "SAVE_FAULT_OTHER";
  return GameMaster::TranslateLanguage("PROGRESS_NOT_SAVED") + ": " + GameMaster::TranslateLanguage(reason);
}

// Checked every frame: it costs one call, and the strip must go the moment saving works.
void SaveFaultNotice::Update() {
  const SaveFault fault = engine().store().saveFault();
  // A change from one fault to another counts too, so the reason shown stays current.
  if (fault != shown_) Show(fault);
}

void SaveFaultNotice::Show(SaveFault fault) {
  // Stored before the early return, or the cleared state would be seen as a change on each frame.
  shown_ = fault;
  // A copy, so destroying children cannot disturb the list being walked.
  const std::vector<Transform*> shownParts = transform().children();
  for (Transform* child : shownParts) engine().Destroy(&child->gameObject());
  if (fault == SaveFault::None) return;
  Engine& engine = this->engine();
  GameObject* strip = AddElement(engine, "Strip", transform(), kStrip);
  // The strip takes no clicks, so they reach what lies under it.
  AddImage(*strip, kStripColor, "UI/Card")->raycastTarget = false;
  Text* label = AddLabel(engine, "txtSaveFault", strip->transform(), Placement::Stretch(), TextFor(fault), kFontSize,
                         kTextColor);
  label->bold = true;
}

}  // namespace tarvolo
