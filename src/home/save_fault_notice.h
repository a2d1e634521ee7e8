// The home screen's notice that progress cannot be saved: a strip over the screen, shown for
// as long as the profile store cannot keep what is written to it (a full disk, a read-only
// data folder), with the reason in the player's language. It goes away by itself as soon as
// a write is kept again.
#pragma once

#include "engine/component.h"
#include "engine/key_value_store.h"

namespace tarvolo {

class Engine;
class Scene;

class SaveFaultNotice : public Component {
  TARVOLO_COMPONENT(SaveFaultNotice)

 public:
  /// Puts the notice into the active scene (the home screen's builder calls it).
  static SaveFaultNotice* Add(Engine& engine);

  void Update() override;

  /// "Your progress cannot be saved: <the reason>" in the language of the profile.
  static std::string TextFor(SaveFault fault);

 private:
  void Show(SaveFault fault);

  SaveFault shown_ = SaveFault::None;
};

}  // namespace tarvolo
