// MD5 (RFC 1321), our own so that the profile's check values come out the same on every
// platform, the browser included, without a crypto library. It signs stored values against
// casual edits; it is not used for anything that needs a secure hash.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolo {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5Of(std::string_view bytes);

/// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace tarvolo
