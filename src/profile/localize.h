// Puts the term of its key into the UI text on the same object: before the first frame and
// every time it is enabled after that, so a panel shown after a language change shows the
// new terms. A key the table lacks leaves the text as designed.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class Engine;
class Text;

class Localize : public Component {
  TARVOLO_COMPONENT(Localize)

 public:
  explicit Localize(std::string termKey = {}) : key(std::move(termKey)) {}

  bool wantsUpdates() const override { return false; }
  void Start() override;
  void OnEnable() override;

  /// Sets the text to the term of `key` when there is a text and the table holds the key.
  void FillText();
  /// Refills every Localize in the running scenes (after a language change). Hidden ones
  /// refill when they are shown.
  static void FillAll(Engine& engine);

  std::string key;
  Handle<Text> textField;
};

}  // namespace tarvolo
