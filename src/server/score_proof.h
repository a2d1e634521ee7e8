// The proof that a score post comes from the player it names: an HMAC-SHA256, in hex, of the
// post's fields keyed with the secret the server gave the player at sign-in. Both the game
// and the server compute it here, so they cannot disagree on what is signed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolo {

std::string ScoreProof(std::string_view secret, std::int32_t playerId, std::int32_t board, std::int32_t score,
                       std::int32_t counter);
/// Compares in time independent of where the texts differ, so the answer's timing tells nothing.
bool SameProof(std::string_view expected, std::string_view given);
/// The bytes as lowercase hexadecimal digits.
std::string HexOf(const unsigned char* bytes, std::size_t count);
/// A fresh secret for a new player: 32 random bytes in hex.
std::string NewPlayerSecret();

}  // namespace tarvolo
