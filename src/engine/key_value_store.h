// The persistent key/value store: text keys holding a 32-bit integer or a text. Every write
// is durable when the call returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolo {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  /// The integer under key, or `fallback` when the key holds no integer.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  /// The text under key, or `fallback` when the key holds no text.
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace tarvolo
