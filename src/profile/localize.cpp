#include "profile/localize.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"

namespace tarvolo {

const MethodTable& Localize::Methods() {
  static const MethodTable table = MethodTable().Add("FillText", &Localize::FillText);
  return table;
}

void Localize::Start() {
  textField = Handle<Text>(GetComponent<Text>());
  FillText();
}

void Localize::OnEnable() {
  // The first enable comes before Start, which finds the text and fills it.
  if (textField) FillText();
}

void Localize::FillText() {
  Text* text = textField.Get();
  if (!text) return;
  if (const std::string* term = GameMaster::FindTerm(key)) text->text = *term;
}

void Localize::FillAll(Engine& engine) {
  for (Localize* localize : engine.FindObjectsOfType<Localize>()) localize->FillText();
}

}  // namespace tarvolo
