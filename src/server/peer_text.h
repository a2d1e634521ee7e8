// Texts that come from another player (a nickname, a name in a duel call) reach the screen
// only through here: valid UTF-8, no control characters, no surrounding blanks, and at most
// a given number of whole characters, so a peer can neither break a label nor cover a screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolo {

/// The longest player name shown or sent, in characters.
inline constexpr std::size_t kMaxPlayerNameChars = 16;
/// Texts a duel call carries that are kept but never shown (the avatar), in characters.
inline constexpr std::size_t kMaxPeerTokenChars = 64;

/// `text` with invalid UTF-8 and control characters removed, blanks trimmed at both ends, and
/// cut after `maxChars` whole characters.
std::string CleanPeerText(std::string_view text, std::size_t maxChars);

/// A player name as it may be shown: CleanPeerText to kMaxPlayerNameChars.
inline std::string CleanPlayerName(std::string_view name) { return CleanPeerText(name, kMaxPlayerNameChars); }

}  // namespace tarvolo
