// Text measured and laid out with the game's own font: lines break between words only, a
// text that does not fit shrinks, and only what does not fit even at its smallest size is
// cut with an ellipsis.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8.h"
#include "engine/ui/text_layout.h"

namespace tarvolo {
namespace {

// Gives the tests the shipped font. The library is static, so it is loaded once and the returned
// reference stays valid for the whole run. A missing font throws because GoogleTest's ASSERT
// macros work only in functions that return nothing.
const FontFace& Face(bool bold = true) {
  static FontLibrary fonts(TARVOLO_ASSET_DIR);
  const FontFace* face = fonts.Face("Fonts/DejaVuSans", bold);
  if (!face) throw std::runtime_error("the shipped font does not load");
  return *face;
}

/// The layout's lines as text, top line first.
std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  // A height no glyph has, so the first glyph opens the first line. Otherwise lines.back() would
  // be called on an empty list.
  float baseline = 1e9f;
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // Glyphs of one line share exactly the same pen height, so a change of height marks the next
    // line. This counts on the glyphs being stored line by line.
    if (glyph.pen.y != baseline) lines.emplace_back();
    baseline = glyph.pen.y;
    lines.back().push_back(glyph.character);
  }
  return lines;
}

// The slack of 0.01 forgives rounding when glyph positions are added up, and is far too small to
// hide a letter that sticks out.
bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.01f;
  return inner.min.x >= outer.min.x - kSlack && inner.max.x <= outer.max.x + kSlack &&
         inner.min.y >= outer.min.y - kSlack && inner.max.y <= outer.max.y + kSlack;
}

// One text with its box and the outcome expected of it. shrinks and cut are separate because a
// text may become smaller and still be shown whole.
struct FitCase {
  const char* name;
  std::string text;
  Vector2 box;
  float fontSize;
  bool wrap;
  std::vector<std::u32string> lines;  ///< what the layout must show
  bool shrinks;
  bool cut;
};

// Names the case in failure messages instead of dumping the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class TextFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFits, BreaksBetweenWordsShrinksAndCutsOnlyWhenItMust) {
  const FitCase& c = GetParam();
  // The box starts at (10, 20), not at the origin, so a layout that forgot the box's position
  // would fall outside it.
  const Rect box{{10, 20}, Vector2(10, 20) + c.box};
  // 16 is the smallest size allowed; the check on layout.fontSize below holds the layout to it.
  const TextLayout layout = LayOutText(Face(), c.text, box, {c.fontSize, 16, c.wrap, TextAlignment::MiddleCenter, 1});
  EXPECT_EQ(Lines(layout), c.lines);
  // Shrinking means ending strictly below the requested size: "PLAY" asks for 62 and must get 62,
  // while "WAFFENKAMMER" asks for 34 and must end somewhere from 16 up to less than 34.
  EXPECT_EQ(layout.fontSize < c.fontSize, c.shrinks) << layout.fontSize;
  EXPECT_GE(layout.fontSize, 16);
  EXPECT_EQ(layout.cut, c.cut);
  EXPECT_TRUE(Inside(layout.bounds, box)) << "the text stays in its box";
}

// The cases climb from no change, through wrapping and shrinking, to cutting. Expected lines
// contain the spaces between their words but not the one at which the line was broken. "SPIN: 50
// COINS" has spaces to break at, yet with wrapping off it must shrink on one line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextFits,
    ::testing::Values(
        FitCase{"FitsAsItIs", "PLAY", {440, 132}, 62, true, {U"PLAY"}, false, false},
        FitCase{"WrapsBetweenWords", "Tap when the gun points at the enemy", {400, 120}, 30, true,
                {U"Tap when the gun", U"points at the enemy"}, false, false},
        FitCase{"AWordTooWideShrinksInsteadOfSplitting", "WAFFENKAMMER", {200, 60}, 34, true, {U"WAFFENKAMMER"}, true,
                false},
        FitCase{"TooManyLinesForTheHeightShrink", "Beat every boss on the list to win its prize", {600, 80}, 40, true,
                {U"Beat every boss on the list to", U"win its prize"}, true, false},
        FitCase{"SevenDigitsShrinkIntoACounter", "9999999", {150, 60}, 38, true, {U"9999999"}, true, false},
        FitCase{"OneLineTextShrinksRatherThanWrap", "SPIN: 50 COINS", {200, 60}, 36, false, {U"SPIN: 50 COINS"}, true,
                false},
        FitCase{"TooLongEvenAtTheSmallestSizeIsCut", "EINSTELLUNGENEINSTELLUNGEN", {120, 40}, 30, true,
                {U"EINSTELLU\u2026"}, true, true},
        FitCase{"TooManyLinesEvenAtTheSmallestSizeEndInAnEllipsis", "one two three four five six", {60, 20}, 20, true,
                {U"one\u2026"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Text of 200,000 letters must not yield as many glyphs: fewer than 40 are placed, the last of
// them the ellipsis, and they stay in the box.
TEST(TextLayout, AHugeTextFromOutsideIsCutToOneLineOfItsBox) {
  const Rect box{{0, 0}, {200, 40}};
  const TextLayout layout = LayOutText(Face(), std::string(200000, 'W'), box, {30, 16, false, TextAlignment::MiddleLeft, 1});
  ASSERT_EQ(Lines(layout).size(), 1u);
  EXPECT_TRUE(layout.cut);
  EXPECT_EQ(Lines(layout).front().back(), U'\u2026');
  EXPECT_LT(layout.glyphs.size(), 40u);
  EXPECT_TRUE(Inside(layout.bounds, box));
}

TEST(TextLayout, AlignsEachLineInItsBox) {
  const Rect box{{0, 0}, {300, 200}};
  for (const auto alignment : {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
    const TextLayout layout = LayOutText(Face(), "DUEL", box, {40, 16, true, alignment, 1});
    const Rect& line = layout.bounds;
    // The y axis points up: text at the top touches y = 200, the box's upper edge, and text at the
    // bottom touches 0. Centred text is measured by the middle of its bounds, (150, 100).
    switch (alignment) {
      case TextAlignment::UpperLeft:
        EXPECT_FLOAT_EQ(line.min.x, 0);
        EXPECT_FLOAT_EQ(line.max.y, 200);
        break;
      case TextAlignment::LowerRight:
        EXPECT_FLOAT_EQ(line.max.x, 300);
        EXPECT_FLOAT_EQ(line.min.y, 0);
        break;
      default:
        EXPECT_NEAR(line.center().x, 150, 0.01f);
        EXPECT_NEAR(line.center().y, 100, 0.01f);
    }
  }
}

// Advance must scale with the size, so a W at 40 is twice as wide as at 20. A negative kerning
// value moves the second letter of a pair closer to the first.
TEST(TextLayout, WidthGrowsWithTheSizeAndKerningTightensPairs) {
  const FontFace& face = Face(false);
  EXPECT_NEAR(face.Advance(U'W', 40), 2 * face.Advance(U'W', 20), 1e-3f);
  EXPECT_LT(face.Kerning(U'A', U'V', 40), 0) << "the shipped font kerns AV";
  EXPECT_GT(face.LineHeight(30), 30);
  EXPECT_TRUE(face.HasGlyph(U'\u2026')) << "the ellipsis is in the font";
  EXPECT_TRUE(face.HasGlyph(U'Ü'));
}

TEST(FontFace, RefusesBytesThatAreNoFont) {
  EXPECT_EQ(FontFace::FromBytes({}), nullptr);
  EXPECT_EQ(FontFace::FromBytes(std::vector<std::uint8_t>(4096, 0x41)), nullptr);
  // A real font cut short: its table directory points past the end.
  std::ifstream file(std::string(TARVOLO_ASSET_DIR) + "/Fonts/DejaVuSans.ttf", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  // A file that failed to open would give an empty vector, which is refused as well, and the
  // truncation check would then pass without testing anything.
  ASSERT_GT(bytes.size(), 10000u);
  bytes.resize(bytes.size() / 2);
  EXPECT_EQ(FontFace::FromBytes(bytes), nullptr);
  EXPECT_EQ(FontLibrary(TARVOLO_ASSET_DIR).Face("../Fonts/DejaVuSans", false), nullptr) << "outside the assets";
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
  // The literal is split after \x87 because a hex escape takes as many hex digits as follow, and
  // the A of "AIS" is one.
  EXPECT_EQ(DecodeUtf8("FRAN\xC3\x87" "AIS"), U"FRANÇAIS");
  EXPECT_EQ(DecodeUtf8("\xE2\x80\xA6"), U"\u2026");
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD") << "cut short";
  // Malformed input gives one replacement character per byte, not one per sequence: two here, and
  // three for the surrogate below.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "overlong";
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
}

// The order of the steps matters: changed() is checked before and after MarkUploaded, and filling
// the atlas comes last because it ends with Clear.
TEST(GlyphAtlas, KeepsEachGlyphOnceAndSaysWhenItIsFull) {
  GlyphAtlas atlas(64);
  const AtlasGlyph* first = atlas.Find(Face(), U'A', 20);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, 0);
  EXPECT_EQ(atlas.Find(Face(), U'A', 20), first) << "found again, not drawn again";
  EXPECT_TRUE(atlas.changed());
  atlas.MarkUploaded();
  // A space still gets an entry, with width 0. A null result is kept for an atlas that has no room
  // left, and since nothing was drawn, changed() stays false.
  EXPECT_EQ(atlas.Find(Face(), U' ', 20)->width, 0) << "a space has nothing to draw";
  EXPECT_FALSE(atlas.changed());
  bool full = false;
  // Stops at the first letter that finds no room. Reaching Z without that would leave full false
  // and fail the test.
  for (char32_t character = U'B'; character <= U'Z' && !full; ++character) full = !atlas.Find(Face(), character, 20);
  EXPECT_TRUE(full) << "a 64 px atlas holds few 20 px glyphs";
  atlas.Clear();
  EXPECT_NE(atlas.Find(Face(), U'Z', 20), nullptr);
}

}  // namespace
}  // namespace tarvolo
