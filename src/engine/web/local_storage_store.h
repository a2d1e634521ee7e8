// The browser's key/value store: the page's localStorage, written through at every call as the
// desktop's SQLite store is, so a reload or a closed tab keeps every completed write. Each
// entry is one localStorage item under a prefix (one game per prefix), its value tagged with
// its kind: "i:<integer>" or "s:<text>". An item that is neither reads as absent.
#pragma once

#include <string>

#include "engine/key_value_store.h"

namespace tarvolo {

class LocalStorageStore : public KeyValueStore {
 public:
  explicit LocalStorageStore(std::string prefix = "tarvolo/profile/") : prefix_(std::move(prefix)) {}

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  std::string ItemName(std::string_view key) const;
  void Write(std::string_view key, const std::string& tagged);

  std::string prefix_;
};

}  // namespace tarvolo
