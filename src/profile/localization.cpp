/*
 * Maps a language setting to a resource path and turns that resource's text into a lookup table.
 * Load reads the file and hands it to Parse; Find searches the result, and Translate adds the
 * fallback. Both a failed load and a parse clear the old terms, so two languages do not mix.
 */
#include "profile/localization.h"

#include <optional>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/text_resources.h"

namespace tarvolo {

namespace {

constexpr std::string_view kSeparator = ":=";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Returns a view into the caller's text, not a copy; text of white space alone gives an empty
// view.
std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string LanguageResourcePath(int settingLanguage) {
  if (settingLanguage < 0 || settingLanguage >= static_cast<int>(kLangIndex.size())) {
    spdlog::warn("language index {} is not in the list; using English", settingLanguage);
    settingLanguage = 0;
  }
  return "Localize/language_" + std::string(kLangIndex[settingLanguage]);
}

void LanguageTable::Load(const Engine& engine, const std::string& resourcePath) {
  std::optional<std::string> text = LoadTextResource(engine, resourcePath);
  if (!text) {
    terms_.clear();
    engine.ReportAssetFault("language file " + (std::filesystem::path(engine.assetRoot()) / resourcePath).string() +
                            "(.txt) cannot be read");
    return;
  }
  Parse(*text);
}

void LanguageTable::Parse(std::string_view text) {
  terms_.clear();
  // Trim does not remove the mark, so left in place it would become part of the first key and that
  // key would not be found.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    std::size_t lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);
    // Lines are cut at '\n' only, and Trim drops the '\r' of Windows files: "play := Los\r" gives
    // "play" and "Los". When a key appears twice, the later line wins.
    std::size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos) continue;
    std::string_view term = line.substr(separator + kSeparator.size());
    if (term.find(kSeparator) != std::string_view::npos) continue;  // two separators: not a term line
    // A damaged file may hold bytes that are not UTF-8: they show as U+FFFD wherever the term goes.
    terms_.insert_or_assign(ValidUtf8(Trim(line.substr(0, separator))), ValidUtf8(Trim(term)));
  }
}

// The pointer refers into the table, so the next Load or Parse makes it invalid.
const std::string* LanguageTable::Find(std::string_view key) const {
  auto found = terms_.find(key);
  return found == terms_.end() ? nullptr : &found->second;
}

std::string LanguageTable::Translate(std::string_view key) const {
  const std::string* term = Find(key);
  return term ? *term : std::string(key);
}

}  // namespace tarvolo
