/*
 * Computes the digest of a byte string held in memory in one call. Md5Of runs each full 64-byte
 * block through ProcessBlock, which updates a four-word state, then does the same with a padded
 * tail and writes the state out as bytes; Md5Hex turns those into text. Words are assembled and
 * split by shifts, so the machine's byte order does not matter.
 */
#include "profile/md5.h"

#include <cstring>

namespace tarvolo {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr std::array<std::uint32_t, 64> kShifts = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::array<std::uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must lie between 1 and 31, since a shift by 32 is undefined; kShifts stays within 4 to
// 23.
std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t count) { return (value << count) | (value >> (32 - count)); }

std::uint32_t LittleEndianWord(const std::uint8_t* bytes) {
  // Each byte is widened before its shift, because a byte promoted to int could overflow when
  // shifted by 24.
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

void ProcessBlock(std::array<std::uint32_t, 4>& state, const std::uint8_t* block) {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t index = 0; index < words.size(); ++index) words[index] = LittleEndianWord(block + index * 4);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Four rounds of 16 steps, each using every word once in its own order: step 16 takes word 1,
  // step 32 word 5, step 48 word 0. Sums wrap modulo 2^32, as unsigned arithmetic guarantees.
  for (std::uint32_t step = 0; step < 64; ++step) {
    std::uint32_t mixed = 0;
    std::uint32_t word = 0;
    if (step < 16) {
      mixed = (b & c) | (~b & d);
      word = step;
    } else if (step < 32) {
      mixed = (d & b) | (~d & c);
      word = (5 * step + 1) % 16;
    } else if (step < 48) {
      mixed = b ^ c ^ d;
      word = (3 * step + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * step) % 16;
    }
    const std::uint32_t rotated = RotateLeft(a + mixed + kSines[step] + words[word], kShifts[step]);
    // The order matters: each variable is copied on before it is overwritten, and b changes last.
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

Md5Digest Md5Of(std::string_view bytes) {
  std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t fullBlocks = bytes.size() / 64;
  for (std::size_t block = 0; block < fullBlocks; ++block) ProcessBlock(state, data + block * 64);

  // The tail: the rest of the bytes, a 1 bit, zeros, and the length in bits, in one or two blocks.
  std::array<std::uint8_t, 128> tail{};
  const std::size_t rest = bytes.size() - fullBlocks * 64;
  // The check keeps memcpy away from the null pointer an empty view may hold.
  if (rest > 0) std::memcpy(tail.data(), data + fullBlocks * 64, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 free places: 55 remaining bytes just fit one
  // block, 56 need a second.
  const std::size_t tailSize = rest < 56 ? 64 : 128;
  const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (std::size_t index = 0; index < 8; ++index) {
    // The length goes in lowest byte first: a 3-byte input has 24 bits, so tail[56] is 24 and the
    // other seven are 0.
    tail[tailSize - 8 + index] = static_cast<std::uint8_t>(bitLength >> (8 * index));
  }
  for (std::size_t offset = 0; offset < tailSize; offset += 64) ProcessBlock(state, tail.data() + offset);

  Md5Digest digest{};
  for (std::size_t index = 0; index < digest.size(); ++index) {
    digest[index] = static_cast<std::uint8_t>(state[index / 4] >> (8 * (index % 4)));
  }
  return digest;
}

std::string Md5Hex(std::string_view bytes) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  const Md5Digest digest = Md5Of(bytes);
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace tarvolo
