/*
 * Checks Md5Hex against two references: fixed digests of known texts, and OpenSSL's MD5 run on the
 * same bytes. OpensslMd5Hex turns OpenSSL's raw digest into lowercase hex so that the two results
 * compare as strings.
 */
#include "profile/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace tarvolo {
namespace {

std::string OpensslMd5Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // OpenSSL reports the digest's length, 16 bytes for MD5, so the loop below reads just the filled
  // part of the larger buffer.
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int index = 0; index < length; ++index) {
    // The high four bits come first: the byte 0xd4 becomes "d4".
    hex += kHex[digest[index] >> 4];
    hex += kHex[digest[index] & 0x0f];
  }
  return hex;
}

TEST(Md5, MatchesTheTestSuiteOfRfc1321) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Md5Hex(text), expected) << '"' << text << '"';
}

// Every length around the padding's block edges, with bytes of every value.
TEST(Md5, AgreesWithOpensslOnEveryLengthAroundTheBlockEdgesAndOnRandomBytes) {
  // The fixed seed gives the same bytes on every run, so a failing length can be repeated.
  std::mt19937 random(7);
  // MD5 works on 64-byte blocks and its padding needs at least 9 bytes, so 55 bytes still fit one
  // block and 56 need a second. Lengths up to 200 also cross the edges at 119 to 120 and 183 to
  // 184.
  for (std::size_t length = 0; length <= 200; ++length) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    ASSERT_EQ(Md5Hex(bytes), OpensslMd5Hex(bytes)) << "length " << length;
  }
  const std::string large(100'000, '\xA5');
  EXPECT_EQ(Md5Hex(large), OpensslMd5Hex(large));
}

}  // namespace
}  // namespace tarvolo
