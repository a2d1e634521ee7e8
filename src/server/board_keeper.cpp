/*
 * Gives each verdict on a post its fixed wording, with an empty text for an accepted one; the
 * views point at string literals and so never expire.
 */
#include "server/board_keeper.h"

namespace tarvolo {

std::string_view ReasonOf(PostVerdict verdict) {
  switch (verdict) {
    case PostVerdict::Accepted: return "";
    case PostVerdict::UnknownPlayer: return "unknown player";
    case PostVerdict::BadProof: return "the proof does not match";
    case PostVerdict::Replayed: return "a post heard before";
    case PostVerdict::Impossible: return "a score no game can reach";
    case PostVerdict::TooMany: return "too many posts: try again in a minute";
    case PostVerdict::Unavailable: return "the boards are not available";
  }
  // Reached only by a value outside the enumerators.
  return "refused";
}

}  // namespace tarvolo
