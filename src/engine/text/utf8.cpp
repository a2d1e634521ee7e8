/*
 * Decodes UTF-8 in one forward pass: the lead byte gives the sequence length, each continuation
 * byte adds six bits, and the finished value is then checked for range.
 */
#include "engine/text/utf8.h"

namespace tarvolo {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
      decoded.push_back(kReplacement);
      ++at;
      continue;
    }
    // The shift leaves the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives
    // 2.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = valid && (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      // Skipping just one byte lets a good character after a cut sequence still decode.
      decoded.push_back(kReplacement);
      ++at;
      continue;
    }
    decoded.push_back(point);
    at += length;
  }
  return decoded;
}

}  // namespace tarvolo
