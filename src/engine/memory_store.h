// A key/value store held in memory only: for tests and for runs that must leave no trace.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/key_value_store.h"

namespace tarvolo {

class MemoryStore : public KeyValueStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number ? *number : fallback;
  }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : std::string(fallback);
  }
  void SetInt(std::string_view key, std::int32_t value) override {
    values_.insert_or_assign(std::string(key), value);
    ++writes_;
  }
  void SetString(std::string_view key, std::string_view value) override {
    values_.insert_or_assign(std::string(key), std::string(value));
    ++writes_;
  }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
  }
  void DeleteAll() override { values_.clear(); }
  // Nothing in memory outlives the process, so every batch is whole by itself.
  void BeginBatch() override {}
  void EndBatch() override {}

  /// Writes since creation: tests check that an operation wrote nothing.
  long writeCount() const { return writes_; }

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
  long writes_ = 0;
};

}  // namespace tarvolo
