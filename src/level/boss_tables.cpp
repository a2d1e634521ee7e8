/*
 * Answers questions about a level's boss from constant tables and keeps no state, so calls may
 * come in any order. Health and shields are both looked up by scanning rows from the highest
 * starting level down and stopping at the first one reached, which makes row order part of the
 * rules. Names are indexed by boss id, and the entry delay is a plain choice by type.
 */
#include "level/boss_tables.h"

#include <array>
#include <cmath>

namespace tarvolo {

namespace {

// Position is the id less one: id 1 is ROCCOB and id 63 is CLIVEBOB. Inserting a name shifts the
// ids of those after it.
constexpr std::array<const char*, 63> kBossNames = {
    "ROCCOB",   "EMILIOZ", "HUGZEL",   "KING",       "AXEMAN",    "ZALUCHICA", "HAGENVAL",  "QUEEN",
    "SPEARMAN", "WARBOB",  "TIKELZAD", "TESSIOCA",   "ASSASIN",   "TOMRADER",  "BARZINITA", "SQACK",
    "CROWPULL", "SANDRA",  "PAULIE",   "XEDAROZ",    "KINGMAN",   "RIZZICO",   "ALGEN",     "CYLOP",
    "DEMON",    "GLATIS",  "BOAR",     "JASON",      "JASONX",    "BAT GHOST", "TERMINATOR", "VIKING",
    "MOHAWK",   "PHARAON", "DR DUM",   "SAZAN",      "HEZMAN",    "HELLYO",    "NINJAKU",   "SUPERHELL",
    "YALEMAN",  "GAUROSS", "MEGATRON", "WARRIOS",    "HUZK",      "MOCADIV",   "CYTAN",     "MARDOB",
    "DRAXELL",  "PULZZO",  "APOLUS",   "MOGILEVIZ",  "SEMION",    "CAPONES",   "PABLOZ",    "DON",
    "RAMPAGE",  "CARTION", "LIBOX",    "TOROKI",     "SARDORA",   "TANOS",     "CLIVEBOB"};

struct HealthStep {
  int fromLevel;
  float factor;
};
/// Highest level first: the first row whose level is reached applies.
constexpr std::array<HealthStep, 16> kHealthFactors = {{{1000, 2.4f},
                                                        {750, 2.3f},
                                                        {500, 2.2f},
                                                        {300, 2.1f},
                                                        {200, 2.0f},
                                                        {150, 1.9f},
                                                        {100, 1.8f},
                                                        {70, 1.7f},
                                                        {50, 1.65f},
                                                        {30, 1.6f},
                                                        {20, 1.5f},
                                                        {15, 1.45f},
                                                        {10, 1.25f},
                                                        {5, 1.0f},
                                                        {2, 0.75f},
                                                        {1, 0.5f}}};

/// Every this many levels a shield: third, second, first; 0 never.
struct ShieldBand {
  int fromLevel;
  std::array<int, 3> everyLevels;
};
// Must stay sorted from the highest fromLevel down, because ShieldForLevel uses the first band the
// level reaches.
constexpr std::array<ShieldBand, 4> kShieldBands = {{{351, {20, 14, 8}},
                                                     {251, {25, 15, 10}},
                                                     {121, {0, 15, 10}},
                                                     {26, {0, 0, 10}}}};

constexpr float kRollingEntryDelay = 0.75f;
constexpr float kFlyingEntryDelay = 0.5f;

}  // namespace

std::string BossName(int bossId) {
  if (bossId < 1 || bossId > static_cast<int>(kBossNames.size())) return {};
  return kBossNames[static_cast<std::size_t>(bossId - 1)];
}

float BossHealthFactor(int level) {
  for (const HealthStep& step : kHealthFactors) {
    // Level 60 fails the rows from 1000 to 70 and stops at 50, giving 1.65.
    if (level >= step.fromLevel) return step.factor;
  }
  // Reached only for levels below 1, which get the level 1 factor of 0.5.
  return kHealthFactors.back().factor;
}

int ScaledBossHealth(int templateHp, int level) {
  // Halves round away from zero: 50 health at level 12 is 62.5, so the boss gets 63.
  return static_cast<int>(std::lround(static_cast<float>(templateHp) * BossHealthFactor(level)));
}

int ShieldForLevel(int level) {
  for (const ShieldBand& band : kShieldBands) {
    if (level < band.fromLevel) continue;
    // The strongest number is tried first, so it wins when several intervals divide the level: 300
    // is a multiple of 25, 15 and 10 and gives shield 3, while 280 divides only by 10 and gives 1.
    for (int shield = 3; shield >= 1; --shield) {
      const int every = band.everyLevels[static_cast<std::size_t>(3 - shield)];
      // The zero test must come first, since it keeps an unused shield from causing a modulo by
      // zero.
      if (every > 0 && level % every == 0) return shield;
    }
    // Lower bands must not be tried: level 375 matches nothing in the 351 band, yet would match 25
    // in the one below.
    return 0;
  }
  return 0;
}

float BossEntryDelay(int entryType) {
  if (entryType == kBossEntryRolling) return kRollingEntryDelay;
  if (entryType == kBossEntryRunning) return 0;
  // Types 2, 4 and 5 end here, as does any unknown type.
  return kFlyingEntryDelay;
}

}  // namespace tarvolo
