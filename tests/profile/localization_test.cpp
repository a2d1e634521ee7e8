/*
 * Tests the language tables at three levels: parsing text, the language files in the asset folder,
 * and their use by a running game. The parser tests feed literal text to a LanguageTable. The file
 * tests load one table for each index of kLangIndex and look for the keys that code and layout
 * files use. The remaining tests go through GameMaster, where a new language setting is followed
 * by LoadLanguage, and check when Localize components refill their texts.
 */
#include "profile/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/builtin_components.h"
#include "engine/template/template_library.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"
#include "profile/localize.h"
#include "profile/profile_components.h"
#include "profile_fixture.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ProfileTest;

TEST(LanguageTable, TrimsKeysAndTermsAndIgnoresOtherLines) {
  LanguageTable table;
  // A line counts if it has exactly one separator, so the comment, the blank line, the line
  // without a separator and TWICE drop out, leaving three terms. Spaces and the carriage return
  // around a term are trimmed, and the last line counts without a newline.
  table.Parse(
      "\xEF\xBB\xBF# a comment line\n"
      "  SCORE   :=   Punkte  \r\n"
      "\n"
      "LEVEL UNLOCK := AB LEVEL {0}\n"
      "no separator here\n"
      "TWICE := one := two\n"
      "GUEST:=Gast");
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.Translate("SCORE"), "Punkte");
  EXPECT_EQ(table.Translate("LEVEL UNLOCK"), "AB LEVEL {0}");
  EXPECT_EQ(table.Translate("GUEST"), "Gast");
  // Find reports an unknown key as null, while Translate hands the key itself back.
  EXPECT_EQ(table.Find("TWICE"), nullptr);
  EXPECT_EQ(table.Translate("ME"), "ME");
}

// A damaged language file cannot stop a screen: bytes that are not UTF-8 read as U+FFFD.
TEST(LanguageTable, BytesThatAreNotUtf8ReadAsTheReplacementCharacter) {
  LanguageTable table;
  // The byte C3 opens a two-byte sequence: cut off by the line end it is replaced, followed by A4
  // it is a valid letter and stays. In the literal, a hex escape runs on until a character that is
  // not a hex digit, so the letter right after one must not be a to f.
  table.Parse("PLAY := Jou\xe9r\nSC\xffORE := Punkte \xc3\nOK := Gut \xc3\xa4\n");
  EXPECT_EQ(table.Translate("PLAY"), "Jou\uFFFDr");
  EXPECT_EQ(table.Translate("SC\uFFFDORE"), "Punkte \uFFFD");
  EXPECT_EQ(table.Translate("OK"), "Gut \u00e4");
}

TEST(LanguageTable, ParsingAgainReplacesTheTerms) {
  LanguageTable table;
  table.Parse("ME := Ich\n");
  table.Parse("GUEST := Ospite\n");
  EXPECT_EQ(table.Find("ME"), nullptr);
  EXPECT_EQ(table.Translate("GUEST"), "Ospite");
}

TEST(LanguageFiles, EveryLanguageDefinesEveryKeyTheCodeLooksUp) {
  // This list is kept by hand; a key newly looked up in code is covered once it is added here.
  const char* keys[] = {"LEVEL",      "LEVEL UNLOCK", "SCORE",      "ME",         "GUEST",          "YOU_FINISH",
                        "OPPONENT_KILLED", "OPPONENT_GIVEN_UP", "YOU_KILLED", "OPPONENT_FINISH", "PUSH_MSG_1",
                        "PUSH_MSG_2", "PUSH_MSG_3",   "PUSH_MSG_4", "PUSH_MSG_5", "INTRO1",         "INTRO2",
                        "INTRO3",     "INTRO4",       "PROGRESS_NOT_SAVED", "SAVE_FAULT_DISK_FULL",
                        "SAVE_FAULT_READ_ONLY", "SAVE_FAULT_OTHER"};
  Engine engine;
  engine.SetAssetRoot(TARVOLO_ASSET_DIR);
  for (int index = 0; index < static_cast<int>(kLangIndex.size()); ++index) {
    SCOPED_TRACE(kLangIndex[index]);
    LanguageTable table;
    table.Load(engine, LanguageResourcePath(index));
    for (const char* key : keys) {
      const std::string* term = table.Find(key);
      // This has to be an ASSERT, because the next line dereferences the term.
      ASSERT_NE(term, nullptr) << key;
      EXPECT_FALSE(term->empty()) << key;
    }
    // A translation without {0} would leave no place for the level. The dereference relies on the
    // loop above, which ends the test if this key is not found.
    EXPECT_NE(table.Find("LEVEL UNLOCK")->find("{0}"), std::string::npos);
  }
}

// Every "key" a Localize component carries in a layout or panel file.
void CollectLocalizedKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (node.is_object()) {
    if (node.value("component", "") == "Localize" && node.contains("key")) keys.insert(node["key"].get<std::string>());
    // The walk also descends into a node that matched, so Localize components nested below it are
    // found too.
    for (const auto& [name, child] : node.items()) CollectLocalizedKeys(child, keys);
  } else if (node.is_array()) {
    for (const auto& child : node) CollectLocalizedKeys(child, keys);
  }
}

TEST(LanguageFiles, EveryLanguageDefinesEveryKeyTheScenesAndPanelsPlace) {
  std::set<std::string> keys;
  for (const char* folder : {"Scenes", "Panels"}) {
    const std::filesystem::path path = std::filesystem::path(TARVOLO_ASSET_DIR) / folder;
    // Either folder may be absent; the check that keys is not empty keeps the test from passing
    // with nothing read.
    if (!std::filesystem::exists(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      std::ifstream file(entry.path());
      // Each entry in the folder is parsed as JSON, and text that is not JSON throws and fails the
      // test.
      CollectLocalizedKeys(nlohmann::json::parse(file), keys);
    }
  }
  ASSERT_FALSE(keys.empty());
  Engine engine;
  engine.SetAssetRoot(TARVOLO_ASSET_DIR);
  for (int index = 0; index < static_cast<int>(kLangIndex.size()); ++index) {
    LanguageTable table;
    table.Load(engine, LanguageResourcePath(index));
    for (const std::string& key : keys) EXPECT_NE(table.Find(key), nullptr) << kLangIndex[index] << ": " << key;
  }
}

TEST_F(ProfileTest, LanguageOneLoadsEnglishAndOtherIndexesTheirOwnFile) {
  StartGame();
  EXPECT_EQ(GameMaster::TranslateLanguage("LEVEL UNLOCK"), "UNLOCK AT LEVEL {0}");
  // A new profile has language 0, which already gives the English term. Passing through language 2
  // first makes the return to 1 replace a table that held other terms.
  GameMaster::SetSettingLanguage(2);
  GameMaster::LoadLanguage();
  GameMaster::SetSettingLanguage(1);
  GameMaster::LoadLanguage();
  EXPECT_EQ(GameMaster::TranslateLanguage("LEVEL UNLOCK"), "UNLOCK AT LEVEL {0}");
  GameMaster::SetSettingLanguage(2);
  GameMaster::LoadLanguage();
  EXPECT_EQ(GameMaster::TranslateLanguage("ME"), "ICH");
  GameMaster::SetSettingLanguage(4);
  RestartGame();  // the start-up loads the stored language
  EXPECT_EQ(GameMaster::TranslateLanguage("ME"), "IO");
  EXPECT_EQ(GameMaster::TranslateLanguage("NOT_A_KEY"), "NOT_A_KEY");
}

TEST_F(ProfileTest, AMissingLanguageFileLeavesEveryKeyAsItStands) {
  tarvolo::testing::ScratchDir emptyAssets;
  engine.SetAssetRoot(emptyAssets.path().string());
  StartGame();
  EXPECT_EQ(GameMaster::TranslateLanguage("SCORE"), "SCORE");
  // With no table loaded, FindTerm tells an unknown key apart by returning null, where
  // TranslateLanguage gives the key back.
  EXPECT_EQ(GameMaster::FindTerm("SCORE"), nullptr);
}

TEST_F(ProfileTest, LocalizedTextsFillBeforeTheFirstFrameAndAgainWhenShown) {
  StartGame();
  GameObject* panel = engine.CreateObject("Panel");
  GameObject* label = engine.CreateObject("Label", &panel->transform());
  Text* text = label->AddComponent<Text>();
  text->text = "designed";
  label->AddComponent<Localize>("GUEST");
  GameObject* unknown = engine.CreateObject("Unknown", &panel->transform());
  Text* keptText = unknown->AddComponent<Text>();
  keptText->text = "designed";
  unknown->AddComponent<Localize>("NO_SUCH_KEY");
  EXPECT_EQ(text->text, "designed");  // nothing before the first frame
  engine.Step(1.0f / 60);
  // The English term for GUEST equals its key, so it is the loss of "designed" that shows the fill
  // took place.
  EXPECT_EQ(text->text, "GUEST");
  // An unknown key leaves the designed text alone instead of showing the key.
  EXPECT_EQ(keptText->text, "designed");

  panel->SetActive(false);
  GameMaster::SetSettingLanguage(3);
  GameMaster::LoadLanguage();
  // FillAll passes over the label under the inactive panel; showing the panel then fills it from
  // the current table, that of language 3.
  Localize::FillAll(engine);
  EXPECT_EQ(text->text, "GUEST");  // hidden: not refilled yet
  panel->SetActive(true);
  EXPECT_EQ(text->text, "INVITÉ");
}

TEST_F(ProfileTest, ATemplatePlacesALocalizedTextByKey) {
  tarvolo::testing::ScratchDir assets;
  tarvolo::testing::WriteFile(assets / "Localize/language_english.txt", "LEVEL UNLOCK := from the file {0}\n");
  tarvolo::testing::WriteFile(assets / "Labels/Locked.json",
                              R"({"components": [{"component": "Text", "text": "designed"},
                                                 {"component": "Localize", "key": "LEVEL UNLOCK"}]})");
  // The asset root has to change before StartGame, because the start-up reads the language file
  // from it.
  engine.SetAssetRoot(assets.path().string());
  // The template names its components as text, so the component types are registered and the
  // loader is installed before Instantiate is called.
  RegisterBuiltinComponents();
  RegisterProfileComponents();
  InstallTemplateLoader(engine);
  StartGame();
  GameObject* label = engine.Instantiate("Labels/Locked");
  ASSERT_NE(label, nullptr);
  engine.Step(1.0f / 60);
  EXPECT_EQ(label->GetComponent<Text>()->text, "from the file {0}");
}

}  // namespace
}  // namespace tarvolo
