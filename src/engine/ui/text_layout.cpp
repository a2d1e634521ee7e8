/*
 * Places the characters of a text in a box, at the largest tried size that fits. The text is split
 * once into paragraphs of words measured at size 1, so trying another size only means dividing the
 * box's width by it and wrapping again. LayOutText searches the sizes through Fits, wraps once
 * more at the size it settles on, shortens rows when even the smallest size failed, and then turns
 * the rows into pens and extents.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/font_face.h"
#include "engine/text/utf8.h"

namespace tarvolo {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

/// Widths measured at size 1: advances and kerning scale with the size.
class Measure {
 public:
  explicit Measure(const FontFace& face) : face_(face) {}
  float Width(std::u32string_view run) const {
    float width = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
      width += face_.Advance(run[i], 1);
      if (i + 1 < run.size()) width += face_.Kerning(run[i], run[i + 1], 1);
    }
    return width;
  }
  float Space() const { return face_.Advance(U' ', 1); }

 private:
  // Held by reference, so the face must outlive the Measure.
  const FontFace& face_;
};

/// A paragraph as its words, with their widths at size 1.
struct Paragraph {
  std::vector<std::u32string> words;
  std::vector<float> widths;
};

// With wrap, runs of spaces vanish: "a  b" gives the words a and b. Without it a space is an
// ordinary character, so a paragraph is one long word that Wrap cannot break. A line break at the
// end of the text opens a last paragraph with no words.
std::vector<Paragraph> SplitParagraphs(const std::u32string& text, const Measure& measure, bool wrap) {
  std::vector<Paragraph> paragraphs(1);
  std::u32string word;
  auto endWord = [&] {
    if (word.empty()) return;
    paragraphs.back().widths.push_back(measure.Width(word));
    paragraphs.back().words.push_back(std::move(word));
    word.clear();
  };
  for (char32_t character : text) {
    if (character == U'\n') {
      endWord();
      paragraphs.emplace_back();
    } else if (character == U' ' && wrap) {
      endWord();
    } else if (character != U'\r') {
      word.push_back(character);
    }
  }
  endWord();
  return paragraphs;
}

/// A line as the range of its paragraph's words.
struct Line {
  const Paragraph* paragraph = nullptr;
  std::size_t first = 0, end = 0;
};

/// Greedy wrap at `width` (size-1 units); a paragraph with no words is an empty line.
std::vector<Line> Wrap(const std::vector<Paragraph>& paragraphs, float width, float space) {
  std::vector<Line> lines;
  for (const Paragraph& paragraph : paragraphs) {
    Line line{&paragraph, 0, 0};
    float used = 0;
    for (std::size_t word = 0; word < paragraph.words.size(); ++word) {
      // For words 4, 5 and 3 wide, a space of 1 and a width of 10, the second word brings the line
      // to exactly 10 and stays; the third would make it 14 and starts a new line.
      const float wanted = line.end == line.first ? paragraph.widths[word] : used + space + paragraph.widths[word];
      // A word wider than the line still gets a line of its own, because a break needs a word
      // already on the line.
      if (line.end > line.first && wanted > width) {
        lines.push_back(line);
        line = {&paragraph, word, word};
        used = 0;
      }
      used = line.end == line.first ? paragraph.widths[word] : used + space + paragraph.widths[word];
      line.end = word + 1;
    }
    // Pushed even without words, so a blank line takes its height and each paragraph gives at
    // least one line.
    lines.push_back(line);
  }
  return lines;
}

// The words are checked one by one first, because Wrap lets a word that is too wide overflow its
// line instead of reporting it. The small allowance on the height keeps rounding from rejecting
// lines that fill the box exactly.
bool Fits(const std::vector<Paragraph>& paragraphs, const Measure& measure, float lineHeight, const Rect& box,
          float size) {
  const float width = box.width() / size;
  for (const Paragraph& paragraph : paragraphs) {
    for (float word : paragraph.widths) {
      if (word > width) return false;
    }
  }
  const std::vector<Line> lines = Wrap(paragraphs, width, measure.Space());
  return static_cast<float>(lines.size()) * lineHeight * size <= box.height() + 1e-3f;
}

std::u32string Joined(const Line& line) {
  std::u32string joined;
  for (std::size_t word = line.first; word < line.end; ++word) {
    if (word > line.first) joined.push_back(U' ');
    joined += line.paragraph->words[word];
  }
  return joined;
}

/// The longest start of `run` that fits `width` (size-1 units) with an ellipsis after it;
/// one pass, however long the text (a name from a peer can be long).
std::u32string Shortened(const std::u32string& run, float width, const FontFace& face) {
  // In a very narrow box this is negative; then no character is kept and the ellipsis stands
  // alone.
  const float room = width - face.Advance(kEllipsis, 1);
  float used = 0;
  std::size_t kept = 0;
  for (; kept < run.size(); ++kept) {
    const float next = used + face.Advance(run[kept], 1) + (kept > 0 ? face.Kerning(run[kept - 1], run[kept], 1) : 0);
    if (next > room) break;
    used = next;
  }
  while (kept > 0 && run[kept - 1] == U' ') --kept;
  return run.substr(0, kept) + kEllipsis;
}

}  // namespace

// A font size of 40 may shrink to 20 and one of 28 to 14. One of 10 does not shrink, since the
// floor of 14 is capped at the font size itself.
TextFit FitOf(const Text& text, float unitsPerUiUnit, float sizeStep) {
  const float size = static_cast<float>(text.fontSize);
  const float automatic = std::max(kSmallestAutoFontSize, std::round(size / 2));
  const float minimum = std::min(size, text.minFontSize > 0 ? static_cast<float>(text.minFontSize) : automatic);
  return {size * unitsPerUiUnit, minimum * unitsPerUiUnit, text.wrap, text.alignment, sizeStep};
}

TextLayout LayOutText(const FontFace& face, std::string_view utf8, const Rect& box, const TextFit& fit) {
  TextLayout layout;
  // The early return leaves no lines and a font size of 0, and keeps the divisions by the size
  // below from meeting zero.
  if (utf8.empty() || fit.fontSize <= 0) return layout;
  const Measure measure(face);
  const std::u32string text = DecodeUtf8(utf8);
  const std::vector<Paragraph> paragraphs = SplitParagraphs(text, measure, fit.wrap);
  const float lineHeight = face.LineHeight(1);
  const float space = measure.Space();
  const float step = fit.sizeStep > 0 ? fit.sizeStep : 1;
  const float smallest = std::clamp(fit.minFontSize, step, fit.fontSize);

  // The largest size, in whole steps from the font size down, at which the text fits.
  float size = fit.fontSize;
  if (!Fits(paragraphs, measure, lineHeight, box, size)) {
    constexpr float kMostSteps = 4096;  // sizes from a hand-edited layout stay a bounded search
    const int steps = static_cast<int>(std::min(kMostSteps, std::floor((fit.fontSize - smallest) / step)));
    // low is a number of steps known not to fit, starting with the size just tried. From 28 down
    // to 14 in steps of 1 there are 14 steps, so high starts at 15; if 21 fits and 22 does not,
    // the loop ends with low 6 and high 7. Halving works because a text that fits at one size also
    // fits at the smaller ones.
    int low = 0, high = steps + 1;  // high: the first number of steps known to fit (steps + 1: none)
    while (low + 1 < high) {
      const int middle = (low + high) / 2;
      if (Fits(paragraphs, measure, lineHeight, box, fit.fontSize - middle * step)) high = middle;
      else low = middle;
    }
    layout.cut = high > steps;
    size = layout.cut ? fit.fontSize - steps * step : fit.fontSize - high * step;
  }
  layout.fontSize = size;

  // The lines as text, cut to the box when even the smallest size does not fit.
  const float width = box.width() / size;
  std::vector<std::u32string> rows;
  for (const Line& line : Wrap(paragraphs, fit.wrap ? width : INFINITY, space)) {
    std::u32string row = Joined(line);
    if (layout.cut && measure.Width(row) > width) row = Shortened(row, width, face);
    rows.push_back(std::move(row));
  }
  // At least one row is kept, however low the box. A box 50 high with lines of 20 gives 2.501, so
  // two rows.
  const float lines = std::clamp(box.height() / (lineHeight * size) + 1e-3f, 1.0f, static_cast<float>(rows.size()));
  const auto holds = static_cast<std::size_t>(lines);
  if (layout.cut && rows.size() > holds) {
    rows.resize(holds);
    // The last kept row gets an ellipsis even if it fits by itself, because the rows after it are
    // gone.
    rows.back() = Shortened(rows.back() + U' ', width, face);
  }

  // Relies on the order of TextAlignment, three columns to a row: MiddleRight is 5, so column 2
  // and row 1.
  const int column = static_cast<int>(fit.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(fit.alignment) / 3;     // upper, middle, lower
  const float line = lineHeight * size;
  const float block = line * static_cast<float>(rows.size());
  // y points up, so top is the upper edge of the whole block and rows go down from it. A block of
  // 40 centred in a box from 0 to 100 starts at 70.
  const float top = row == 0 ? box.max.y : (row == 1 ? box.center().y + block / 2 : box.min.y + block);
  const float ascent = face.Ascent(size);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const std::u32string& characters = rows[index];
    const float rowWidth = measure.Width(characters) * size;
    const float left = column == 0 ? box.min.x : (column == 1 ? box.center().x - rowWidth / 2 : box.max.x - rowWidth);
    const float rowTop = top - line * static_cast<float>(index);
    layout.lines.push_back({{left, rowTop - line}, {left + rowWidth, rowTop}});
    float pen = left;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      layout.glyphs.push_back({characters[i], {pen, rowTop - ascent}});
      pen += face.Advance(characters[i], size);
      if (i + 1 < characters.size()) pen += face.Kerning(characters[i], characters[i + 1], size);
    }
  }
  // There is a first line here, since SplitParagraphs returns at least one paragraph and Wrap a
  // line for each.
  layout.bounds = layout.lines.front();
  for (const Rect& extent : layout.lines) {
    layout.bounds.min = {std::min(layout.bounds.min.x, extent.min.x), std::min(layout.bounds.min.y, extent.min.y)};
    layout.bounds.max = {std::max(layout.bounds.max.x, extent.max.x), std::max(layout.bounds.max.y, extent.max.y)};
  }
  return layout;
}

}  // namespace tarvolo
