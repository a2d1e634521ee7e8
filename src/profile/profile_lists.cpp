/*
 * Converts the profile's lists to and from their stored text, id maps as "9:2,4:1" and daily
 * rewards as numbers joined by ';'. The decoders split the text and parse piece by piece, so a
 * damaged entry is skipped without losing the others. IdMap keeps its entries in insertion order,
 * which is also the order they are encoded in.
 */
#include "profile/profile_lists.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tarvolo {

namespace {

// Gives one piece more than there are separators, empty ones included: "1,,2" gives three. The
// pieces are views into the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    std::size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

bool ParseInt(std::string_view text, int& number) {
  long long wide = 0;
  if (!ParseWholeNumber(text, wide)) return false;
  // A number outside the int range is refused rather than cut down, and the caller's value stays
  // as it was.
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  number = static_cast<int>(wide);
  return true;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, long long& number) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The whole text must be used up: "-12" passes, "12a" and " 12" fail. For "12a" the number has
  // already become 12, so callers must check the result.
  return error == std::errc() && end == last && !text.empty();
}

IdMap::IdMap(std::initializer_list<Entry> entries) {
  for (const auto& [id, value] : entries) Set(id, value);
}

int IdMap::Get(int id, int fallback) const {
  const int* value = Find(id);
  return value ? *value : fallback;
}

void IdMap::Set(int id, int value) {
  for (Entry& entry : entries_) {
    if (entry.first != id) continue;
    entry.second = value;
    return;
  }
  // Reached only when the id is new, which keeps ids unique; adding may move the entries and
  // invalidate pointers from Find.
  entries_.emplace_back(id, value);
}

const int* IdMap::Find(int id) const {
  auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.first == id; });
  return found == entries_.end() ? nullptr : &found->second;
}

std::string EncodeIdMap(const IdMap& map) {
  std::string text;
  for (const auto& [id, value] : map) {
    if (!text.empty()) text += ',';
    text += std::to_string(id);
    text += ':';
    text += std::to_string(value);
  }
  return text;
}

void DecodeIdMap(std::string_view text, IdMap& map) {
  // The map is not cleared: entries merge into it, and for a repeated id the last one wins.
  if (text.empty()) return;
  for (std::string_view piece : Split(text, ',')) {
    std::vector<std::string_view> fields = Split(piece, ':');
    int id = 0;
    int value = 0;
    if (fields.size() == 2 && ParseInt(fields[0], id) && ParseInt(fields[1], value)) map.Set(id, value);
  }
}

std::string EncodeDailyRewards(const DailyRewards& rewards) {
  std::string text;
  for (std::size_t day = 0; day < rewards.size(); ++day) {
    if (day > 0) text += ';';
    text += std::to_string(rewards[day]);
  }
  return text;
}

DailyRewards DecodeDailyRewards(std::string_view text) {
  DailyRewards rewards{};
  if (text.empty()) return rewards;
  std::vector<std::string_view> pieces = Split(text, ';');
  // Surplus pieces are ignored, and days the text does not reach stay 0.
  std::size_t count = std::min(pieces.size(), rewards.size());
  for (std::size_t day = 0; day < count; ++day) {
    ParseInt(pieces[day], rewards[day]);  // a piece that does not parse leaves its 0
  }
  return rewards;
}

}  // namespace tarvolo
