/*
 * Draws a player's secret, signs the numbers of a score post with it and compares two proofs, with
 * secrets and proofs alike held as lowercase hex text.
 */
#include "server/score_proof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace tarvolo {

std::string HexOf(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t index = 0; index < count; ++index) {
    // High half first: 0xa7 gives 'a', then '7'.
    text.push_back(kDigits[bytes[index] >> 4]);
    text.push_back(kDigits[bytes[index] & 0xf]);
  }
  return text;
}

std::string ScoreProof(std::string_view secret, std::int32_t playerId, std::int32_t board, std::int32_t score,
                       std::int32_t counter) {
  // The bars keep neighbouring fields apart: board 1 with score 23 and board 12 with score 3 sign
  // different texts.
  const std::string signed_ = fmt::format("score|{}|{}|{}|{}", playerId, board, score, counter);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The key is the secret's text as passed, not bytes decoded from its hex.
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(signed_.data()), signed_.size(), digest.data(), &length);
  return HexOf(digest.data(), length);
}

bool SameProof(std::string_view expected, std::string_view given) {
  // CRYPTO_memcmp reads the same count from both, so unequal sizes must be ruled out first.
  return expected.size() == given.size() && CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string NewPlayerSecret() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no entropy for a secret");
  return HexOf(bytes.data(), bytes.size());
}

}  // namespace tarvolo
