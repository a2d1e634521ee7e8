#include "server/peer_text.h"

#include <cstdint>
#include <optional>

namespace tarvolo {

namespace {

struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

/// The code point at the start of `text`; nothing for an invalid, overlong or cut sequence.
std::optional<Decoded> DecodeOne(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return Decoded{lead, 1};
  if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07;
  else return std::nullopt;
  if (text.size() < length) return std::nullopt;
  for (std::size_t index = 1; index < length; ++index) {
    const auto next = static_cast<std::uint8_t>(text[index]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return Decoded{value, length};
}

bool IsControl(char32_t codePoint) {
  // C0, DEL and C1, and the marks that reorder or hide the text around them.
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) ||
         (codePoint >= 0x200B && codePoint <= 0x200F) || (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

bool IsBlank(char32_t codePoint) { return codePoint == ' ' || codePoint == 0xA0 || codePoint == 0x3000; }

}  // namespace

std::string CleanPeerText(std::string_view text, std::size_t maxChars) {
  std::string cleaned;
  std::size_t chars = 0;
  // Blanks are held back until a visible character follows, so none is left at either end.
  std::string pendingBlanks;
  std::size_t pendingCount = 0;
  while (!text.empty() && chars < maxChars) {
    const std::optional<Decoded> decoded = DecodeOne(text);
    const std::size_t length = decoded ? decoded->length : 1;
    const std::string_view bytes = text.substr(0, length);
    text.remove_prefix(length);
    if (!decoded || IsControl(decoded->codePoint)) continue;
    if (IsBlank(decoded->codePoint)) {
      if (!cleaned.empty()) pendingBlanks.append(bytes), ++pendingCount;
      continue;
    }
    if (chars + pendingCount + 1 > maxChars) break;
    cleaned += pendingBlanks;
    chars += pendingCount;
    pendingBlanks.clear();
    pendingCount = 0;
    cleaned.append(bytes);
    ++chars;
  }
  return cleaned;
}

}  // namespace tarvolo
