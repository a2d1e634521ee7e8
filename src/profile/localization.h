// Translated texts: one table of terms at a time, loaded from the language file that the
// profile's language setting names. Lines read "key := term"; any other line is ignored, so
// the files can hold comments and blank lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvolo {

class Engine;

/// Language file names, indexed by the profile's SettingLanguage (0 and 1 are both English).
inline constexpr std::array<std::string_view, 5> kLangIndex = {"english", "english", "german", "france", "italy"};

/// The resource path of the language file for a SettingLanguage index; an index outside the
/// list (only a bug can store one) answers English, with a warning in the log.
std::string LanguageResourcePath(int settingLanguage);

class LanguageTable {
 public:
  /// Replaces the terms by those of the language file at `resourcePath`; a file that cannot
  /// be read leaves the table empty (logged).
  void Load(const Engine& engine, const std::string& resourcePath);
  /// Replaces the terms by those defined in `text`.
  void Parse(std::string_view text);
  /// The term for `key`, or nullptr.
  const std::string* Find(std::string_view key) const;
  /// The term for `key`, or the key itself.
  std::string Translate(std::string_view key) const;
  std::size_t size() const { return terms_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> terms_;
};

}  // namespace tarvolo
