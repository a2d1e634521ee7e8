/*
 * Checks how text files are found below an asset root and how broken UTF-8 is repaired. The
 * fixture lays out a small tree on disk with one file just outside the root, and the tests ask for
 * files by resource path, either against the root itself or through an engine that was given it. A
 * path that finds no file and a path that is not allowed both give an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/text_resources.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

class TextResources : public ::testing::Test {
 protected:
  // "both" exists with and without .txt so that the preference can be seen, and "folder" is a
  // directory, which must not be read as text.
  void SetUp() override {
    WriteFile(root / "Localize/language_english.txt", "play := Play\n");
    WriteFile(root / "Data/plain", "no extension");
    WriteFile(root / "Data/both.txt", "with extension");
    WriteFile(root / "Data/both", "without extension");
    std::filesystem::create_directories(root / "Data/folder");
    // A real file sits where "../secret" would lead, so the empty result for that path comes from
    // the refusal and not from a missing file.
    WriteFile(dir / "secret.txt", "outside the assets");
  }
  ScratchDir dir;
  // Built from dir, so it has to be declared after it.
  std::filesystem::path root = dir / "assets";
};

TEST_F(TextResources, LoadsByResourcePathPreferringTheTextExtension) {
  EXPECT_EQ(LoadTextResource(root, "Localize/language_english"), "play := Play\n");
  EXPECT_EQ(LoadTextResource(root, "Data/plain"), "no extension");
  EXPECT_EQ(LoadTextResource(root, "Data/both"), "with extension");
  EXPECT_EQ(LoadTextResource(root, "Data/missing"), std::nullopt);
  EXPECT_EQ(LoadTextResource(root, "Data/folder"), std::nullopt);
}

TEST_F(TextResources, LoadsFromTheEnginesAssetRoot) {
  Engine engine;
  engine.SetAssetRoot(root.string());
  EXPECT_EQ(LoadTextResource(engine, "Data/plain"), "no extension");
}

TEST_F(TextResources, RefusesPathsThatLeaveTheAssetRoot) {
  // "Data/../../secret" starts inside the root and climbs out on the way: the first ".." returns
  // to the root, the second leaves it.
  for (const char* path : {"../secret", "Data/../../secret", "..", "", "/etc/hostname"}) {
    EXPECT_FALSE(IsResourcePath(path)) << path;
    EXPECT_EQ(LoadTextResource(root, path), std::nullopt) << path;
  }
  // A "." step stays where it is, so it is allowed.
  EXPECT_TRUE(IsResourcePath("Data/./plain"));
  EXPECT_TRUE(IsResourcePath("Maps/Map_007"));
}

TEST(ValidUtf8, KeepsEveryValidSequenceAndReplacesEachInvalidByte) {
  struct Case {
    std::string_view text;
    std::string_view valid;
  };
  // Each invalid byte becomes its own U+FFFD and reading resumes right behind it: \xe2\x82z gives
  // two replacements and keeps the z. The last pair states its length so that the NUL and the b
  // after it are part of the text.
  const Case cases[] = {
      {"plain", "plain"},
      {"\u00e9\u20ac\U0001F600", "\u00e9\u20ac\U0001F600"},  // two, three and four bytes
      {"a\xff" "b", "a\uFFFDb"},                               // never a UTF-8 byte
      {"\x80", "\uFFFD"},                                       // a continuation byte alone
      {"\xc3", "\uFFFD"},                                       // a sequence cut at the end
      {"\xe2\x82z", "\uFFFD\uFFFDz"},                           // cut before another character
      {"\xc0\xaf", "\uFFFD\uFFFD"},                              // an overlong form
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},                     // a surrogate
      {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},           // past U+10FFFF
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.valid) << ::testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace tarvolo
