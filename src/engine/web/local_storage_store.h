// The browser's key/value store: the page's localStorage, written through at every call as the
// desktop's SQLite store is, so a reload or a closed tab keeps every completed write. Each
// entry is one localStorage item under a prefix (one game per prefix), its value tagged with
// its kind: "i:<integer>" or "s:<text>". An item that is neither reads as absent. A batch's
// writes wait in memory and go to the storage together in one step of the page's script,
// which nothing on the page can interrupt.
#pragma once

#include <map>
#include <optional>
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
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;
  SaveFault saveFault() const override { return fault_; }

 private:
  std::string ItemName(std::string_view key) const;
  /// The tagged item of `key`, seen through the open batch.
  std::optional<std::string> Read(std::string_view key) const;
  /// Writes (or, with nullopt, removes) an item now, or at the end of the open batch.
  void Write(std::string_view key, std::optional<std::string> tagged);
  void Commit();

  std::string prefix_;
  int batchDepth_ = 0;
  std::map<std::string, std::optional<std::string>, std::less<>> pending_;  // by item name
  SaveFault fault_ = SaveFault::None;
};

}  // namespace tarvolo
