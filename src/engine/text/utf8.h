// UTF-8 to code points, for measuring and drawing text one character at a time.
#pragma once

#include <string>
#include <string_view>

namespace tarvolo {

/// The code points of `text`; a malformed or overlong sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace tarvolo
