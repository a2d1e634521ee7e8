// The fixed rules of a level's boss: its name, how much its health grows with the level,
// which shield it carries, and how each of the five entry types brings it in.
#pragma once

#include <string>

namespace tarvolo {

/// The boss's name as shown (names are not translated); empty for an unknown id.
std::string BossName(int bossId);

/// The factor the boss's template health is multiplied by at `level`.
float BossHealthFactor(int level);
/// The template health scaled for `level`, rounded to the nearest whole number.
int ScaledBossHealth(int templateHp, int level);

/// Which shield template the boss of `level` carries: 0 none, 1 to 3 the first to third.
int ShieldForLevel(int level);

/// The entry types (BossAppearType): 1 rolling, 2, 4 and 5 flying, 3 running.
inline constexpr int kBossEntryRolling = 1;
inline constexpr int kBossEntryRunning = 3;
inline constexpr int kBossEntryTypes = 5;

/// Seconds between the boss's creation and the start of its entry.
float BossEntryDelay(int entryType);

}  // namespace tarvolo
