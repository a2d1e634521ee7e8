/*
 * Runs CleanPeerText over a table of named texts, one test per row, comparing the result with the
 * expected text byte for byte.
 */
#include "server/peer_text.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

struct TextCase {
  const char* name;
  std::string text;
  // Counted in characters, not bytes: FourByteCharacters has a limit of 2 and keeps 8 bytes.
  std::size_t maxChars;
  std::string cleaned;
};

class PeerText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PeerText, KeepsWholeVisibleCharactersUpToTheLimit) {
  EXPECT_EQ(CleanPeerText(GetParam().text, GetParam().maxChars), GetParam().cleaned);
}

// Row names become part of the test names, so they must be unique and without blanks. In
// ABlankDoesNotTakeTheLastPlace the blank is the 16th character, so the cut leaves it at the end
// and trimming takes it away, which gives 15. In ControlCharactersGo only the escape byte goes and
// the visible "[2J" stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, PeerText,
    ::testing::Values(
        TextCase{"Plain", "Ana", 16, "Ana"}, TextCase{"CutAtTheLimit", "abcdefghijklmnopqrstu", 16, "abcdefghijklmnop"},
        // 16 characters of two bytes each: never half a character.
        TextCase{"WholeMultiByteCharacters", "ééééééééééééééééé", 16, "éééééééééééééééé"},
        TextCase{"FourByteCharacters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        TextCase{"ControlCharactersGo", "a\nb\tc\x1b[2Jd\x7f\xc2\x85", 16, "abc[2Jd"},
        TextCase{"ReorderingMarksGo", "ab\xE2\x80\xAE" "cd\xE2\x80\x8B", 16, "abcd"},
        TextCase{"BlanksTrimmedAtBothEnds", "   two  words \xC2\xA0 ", 16, "two  words"},
        TextCase{"ABlankDoesNotTakeTheLastPlace", "abcdefghijklmno pq", 16, "abcdefghijklmno"},
        TextCase{"InvalidBytesGo", "a\xff\xc0\xafz\xed\xa0\x80", 16, "az"},
        TextCase{"CutSequenceAtTheEnd", "ab\xE2\x82", 16, "ab"}, TextCase{"Empty", "", 16, ""},
        TextCase{"OnlyControls", "\n\r\t", 16, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvolo
