// Build configuration of the profile store: the texts that go into every check value.
// Changing one makes every stored profile read as a fresh one, so these stay fixed for an
// installation. (The identifiers the outside services issued are settings: services/settings.h.)
#pragma once

#include <array>
#include <string_view>

namespace tarvolo::build_keys {

/// First piece of a check value: which kind of value was signed.
inline constexpr std::string_view kIntTypeWord = "tarvolo-int";
inline constexpr std::string_view kTextTypeWord = "tarvolo-text";

/// Appended to the device's identifier to form the device key.
inline constexpr std::string_view kDeviceKeySuffix = "#tv-dev-key-9f3a2c";

/// The four check keys; each write picks one at random and records its index.
inline constexpr std::array<std::string_view, 4> kCheckKeys = {
    "quail-ember-7391-fjrd",  // 21 characters
    "mango-tundra-2046-vex",   // 21 characters
    "copper-lattice-5823-owl",  // 23 characters
    "nimbus-orchid-1177-kit",  // 22 characters
};

static_assert(kDeviceKeySuffix.size() == 18);
static_assert(kCheckKeys[0].size() == 21 && kCheckKeys[1].size() == 21);
static_assert(kCheckKeys[2].size() == 23 && kCheckKeys[3].size() == 22);

}  // namespace tarvolo::build_keys
