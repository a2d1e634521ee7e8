// NextWanted introduces the next two bosses of the wanted list with a typed warning when a
// level starts after a boss level. The skip button appears after 2.5 s, typing or not.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class AudioSource;
class GameObject;
class Image;
class Text;

class NextWanted : public Component {
  TARVOLO_COMPONENT(NextWanted)

 public:
  static constexpr std::string_view kDefaultListBoss = "33_31_26";
  static constexpr float kTypingStart = 1;
  static constexpr float kCharSeconds = 0.05f;
  static constexpr float kSecondBossDelay = 0.5f;

  /// "BossIcons/Boss_Icon_" + the boss id in three digits.
  static std::string BossIconPath(int bossId);

  void OnEnable() override;
  void Update() override;
  void OnClickSkip();
  void ShowBoss2();

  std::array<std::string, 4> warnings = {"INTRO1", "INTRO2", "INTRO3", "INTRO4"};
  float timeToShowSkip = 2.5f;

  Handle<GameObject> btnSkip;
  Handle<Image> imgBoss1;
  Handle<Image> imgBoss2;
  Handle<Text> txtDesc;
  Handle<AudioSource> audTypeEff;
  /// The object the level shows and hides; empty: this panel's parent (PanelNextWanted).
  Handle<GameObject> panel;

  std::vector<std::string> listText;
  float timeCounter = 0;
  float timeShowChar = 0;
  std::size_t charIndex = 0;
  bool isDrawDesc = false;
  bool soundTypePlaying = false;

 private:
  void TypeNextCharacters();
};

}  // namespace tarvolo
