/*
 * Runs a short timed sequence from one enable to the skip click. OnEnable resets the counters,
 * picks one of the warnings, splits its translation into characters and sets the boss pictures,
 * showing the first at once and the second through a delayed call. Update then advances two
 * clocks: one since the panel was enabled, for the skip button and the start of typing, and one
 * since the last character, for the typing pace. Typing ends by clearing isDrawDesc.
 */
#include "home/next_wanted.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"

namespace tarvolo {

namespace {

/// The characters of a UTF-8 text, each kept whole so typing never splits one.
std::vector<std::string> Utf8Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    // Bytes of the form 10xxxxxx belong to the character before them, so a three-byte character
    // gives length 3 and becomes one entry.
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// "33_31_26" gives 33, 31, 26. A part that does not start with a number is dropped, and the ids
// after it move up one place.
std::vector<int> BossIds(const std::string& joined) {
  std::vector<int> ids;
  std::stringstream stream(joined);
  for (std::string part; std::getline(stream, part, '_');) {
    int id = 0;
    if (std::from_chars(part.data(), part.data() + part.size(), id).ec == std::errc()) ids.push_back(id);
  }
  return ids;
}

void ShowBoss(const Handle<Image>& image, GameController* level) {
  if (level) level->PlaySoundBossAppear();
  SetShown(image, true);
}

}  // namespace

const MethodTable& NextWanted::Methods() {
  static const MethodTable table =
      MethodTable().Add("OnClickSkip", &NextWanted::OnClickSkip).Add("ShowBoss2", &NextWanted::ShowBoss2);
  return table;
}

// Pads with zeros to match the sprite names: 7 gives "BossIcons/Boss_Icon_007".
std::string NextWanted::BossIconPath(int bossId) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", bossId);
  return std::string("BossIcons/Boss_Icon_") + number;
}

void NextWanted::OnEnable() {
  isDrawDesc = true;
  soundTypePlaying = false;
  timeCounter = timeShowChar = 0;
  charIndex = 0;
  SetShown(btnSkip, false);
  SetText(txtDesc, "");
  const int pick = engine().random().Range(0, static_cast<int>(warnings.size()));
  listText = Utf8Characters(GameMaster::TranslateLanguage(warnings[static_cast<std::size_t>(pick)]));
  const std::vector<int> bosses = BossIds(SignedPrefs::GetString("list_boss", kDefaultListBoss));
  SetShown(imgBoss1, false);
  SetShown(imgBoss2, false);
  // With fewer ids in the list than pictures, the image keeps the sprite it already had.
  if (Image* image = imgBoss1.Get(); image && !bosses.empty()) image->sprite = BossIconPath(bosses[0]);
  if (Image* image = imgBoss2.Get(); image && bosses.size() > 1) image->sprite = BossIconPath(bosses[1]);
  ShowBoss(imgBoss1, GameController::Of(engine()));
  Invoke("ShowBoss2", kSecondBossDelay);
}

void NextWanted::ShowBoss2() { ShowBoss(imgBoss2, GameController::Of(engine())); }

void NextWanted::Update() {
  const float frame = engine().time().deltaTime;
  timeCounter += frame;
  timeShowChar += frame;
  if (timeCounter >= timeToShowSkip) SetShown(btnSkip, true);
  // timeShowChar has been running since the panel was enabled, so the first character is due as
  // soon as typing starts.
  if (timeCounter > kTypingStart && isDrawDesc) TypeNextCharacters();
}

void NextWanted::TypeNextCharacters() {
  const bool sounds = GameMaster::SettingSoundsOnOff() == 1;
  AudioSource* sound = audTypeEff.Get();
  if (!soundTypePlaying) {
    soundTypePlaying = true;
    if (sound && sounds) sound->Play();
  }
  // At most one character per frame, and the clock restarts from zero: with frames of 0.02 s a
  // character appears on every third frame, 0.06 s apart.
  if (timeShowChar > kCharSeconds && charIndex < listText.size()) {
    timeShowChar = 0;
    if (Text* text = txtDesc.Get()) text->text += listText[charIndex];
    ++charIndex;
  }
  // An empty text ends here on the first call, without a character typed.
  if (charIndex >= listText.size()) {
    isDrawDesc = false;
    if (sound && sounds) sound->Stop();
  }
}

void NextWanted::OnClickSkip() {
  GameObject* shown = panel.Get();
  if (!shown && transform().parent()) shown = &transform().parent()->gameObject();
  if (!shown) return;
  // The pause is released for the same object that is hidden next.
  if (GameController* level = GameController::Of(engine())) level->ReleasePause(*shown);
  shown->SetActive(false);
}

}  // namespace tarvolo
