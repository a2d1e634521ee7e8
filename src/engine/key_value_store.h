// The persistent key/value store: text keys holding a 32-bit integer or a text. Every write
// is durable when the call returns (or, inside a batch, when the outermost batch ends).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolo {

/// Why the store cannot keep what is written to it just now.
enum class SaveFault {
  None,      ///< writes are kept
  DiskFull,  ///< the storage has no room left
  ReadOnly,  ///< the storage may be read but not written (permissions, a read-only medium)
  Other,     ///< any other failure of the storage
};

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

  /// The writes between BeginBatch and its EndBatch are kept together or not at all: whenever
  /// the process dies, the storage holds every one of them or none. Batches nest; only the
  /// outermost EndBatch keeps them. Reads inside a batch see its writes. Use StoreBatch.
  virtual void BeginBatch() = 0;
  virtual void EndBatch() = 0;

  /// Why the last write could not be kept; None once a write is kept again. A store that
  /// cannot keep writes still answers reads with what it holds, and tries again at each write.
  virtual SaveFault saveFault() const { return SaveFault::None; }
};

/// One batch of writes for as long as it lives.
class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
  ~StoreBatch() { store_.EndBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore& store_;
};

}  // namespace tarvolo
