// The profile's stored lists: maps from item id to a state or a count, kept in the order ids
// were first added, and the seven-day array of daily-reward payments. Each is stored as one
// text; the codecs here read bad pieces as absent instead of failing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvolo {

/// Map from item id to a state (0 not owned, 1 owned, 2 equipped) or a count.
class IdMap {
 public:
  using Entry = std::pair<int, int>;  // id, value

  IdMap() = default;
  IdMap(std::initializer_list<Entry> entries);

  bool Contains(int id) const { return Find(id) != nullptr; }
  /// The value of `id`, or `fallback` when the id is absent.
  int Get(int id, int fallback = 0) const;
  /// Sets the value of `id`; an absent id is added after the others.
  void Set(int id, int value);
  /// The value of `id`, or nullptr when absent.
  const int* Find(int id) const;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  /// For changing values in place while walking the map (equip: every 2 back to 1).
  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  bool operator==(const IdMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

/// "id:value" pairs joined by ",", in map order; an empty map is the empty text.
std::string EncodeIdMap(const IdMap& map);
/// Adds the pairs of `text` to `map` in text order. A piece without exactly one ":" or whose
/// fields are not whole numbers is skipped.
void DecodeIdMap(std::string_view text, IdMap& map);

inline constexpr int kDailyRewardDays = 7;
/// Entry d - 1: what day d of the daily-reward streak paid (0: not yet).
using DailyRewards = std::array<int, kDailyRewardDays>;

/// The seven entries joined by ";", entry 0 first.
std::string EncodeDailyRewards(const DailyRewards& rewards);
/// Seven zeros filled from the first pieces of `text` split at ";"; pieces past the seventh
/// are ignored and a piece that is not a whole number leaves its entry at 0.
DailyRewards DecodeDailyRewards(std::string_view text);

/// Parses a whole decimal number that fills all of `text`; false when it does not.
bool ParseWholeNumber(std::string_view text, long long& number);

}  // namespace tarvolo
