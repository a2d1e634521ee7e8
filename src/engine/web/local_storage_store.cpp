/*
 * Keeps tagged integers and texts in the page's localStorage. Setters and DeleteKey go through
 * Write, which puts the change in pending_ and commits at once unless a batch is open. Getters go
 * through Read, which looks at pending_ first, so they see a batch's own changes before they are
 * stored. Commit passes the changes as one JSON list to the page's script, which undoes the
 * earlier ones if a later one fails.
 */
#include "engine/web/local_storage_store.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tarvolo {

namespace {

// The item's text (malloc'd, freed by the caller), or null when there is none or the page
// may not use its storage.
EM_JS(char*, tarvolo_storage_get, (const char* name), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(name));
    if (value === null) return 0;
    // Counted in UTF-8 bytes, not characters, plus one for the closing zero.
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (error) {
    return 0;
  }
});

// Applies [[name, text or null], ...] in one go: 1 when written, 0 when the storage is full
// or refused (then what was there before stays: the items written so far are put back).
EM_JS(int, tarvolo_storage_apply, (const char* changes), {
  var storage = window.localStorage;
  var undo = [];
  try {
    var list = JSON.parse(UTF8ToString(changes));
    for (var index = 0; index < list.length; ++index) {
      var name = list[index][0];
      var value = list[index][1];
      // The old value is noted before the change, so an item whose own write fails is also covered
      // by the undo.
      undo.push([name, storage.getItem(name)]);
      if (value === null) storage.removeItem(name);
      else storage.setItem(name, value);
    }
    return 1;
  } catch (error) {
    try {
      // Runs backwards, so a name listed twice ends up with the value it had first.
      for (var back = undo.length - 1; back >= 0; --back) {
        if (undo[back][1] === null) storage.removeItem(undo[back][0]);
        else storage.setItem(undo[back][0], undo[back][1]);
      }
    } catch (ignored) {
    }
    return 0;
  }
});

EM_JS(void, tarvolo_storage_remove_prefixed, (const char* prefix), {
  try {
    const start = UTF8ToString(prefix);
    // Names are collected before anything is removed, because a removal shifts the indices that
    // key() uses and the loop would skip items.
    const names = [];
    for (let index = 0; index < window.localStorage.length; ++index) {
      const name = window.localStorage.key(index);
      if (name.startsWith(start)) names.push(name);
    }
    for (const name of names) window.localStorage.removeItem(name);
  } catch (error) {
  }
});

std::optional<std::string> ReadItem(const std::string& name) {
  const std::unique_ptr<char, decltype(&std::free)> text(tarvolo_storage_get(name.c_str()), &std::free);
  if (!text) return std::nullopt;
  return std::string(text.get());
}

}  // namespace

std::string LocalStorageStore::ItemName(std::string_view key) const { return prefix_ + std::string(key); }

std::optional<std::string> LocalStorageStore::Read(std::string_view key) const {
  const std::string name = ItemName(key);
  // A pending nullopt is a deletion waiting to be written. It is returned as absent, without
  // falling through to the old item still in the storage.
  if (const auto pending = pending_.find(name); pending != pending_.end()) return pending->second;
  return ReadItem(name);
}

void LocalStorageStore::Write(std::string_view key, std::optional<std::string> tagged) {
  // A later write to the same key in a batch replaces the earlier one, so only the last value is
  // sent.
  pending_[ItemName(key)] = std::move(tagged);
  if (batchDepth_ == 0) Commit();
}

void LocalStorageStore::EndBatch() {
  // Batches nest, and only the outermost end commits. An end without a begin is ignored.
  if (batchDepth_ > 0 && --batchDepth_ == 0) Commit();
}

void LocalStorageStore::Commit() {
  if (pending_.empty()) return;
  nlohmann::json changes = nlohmann::json::array();
  for (const auto& [name, tagged] : pending_) changes.push_back({name, tagged ? nlohmann::json(*tagged) : nullptr});
  // Invalid UTF-8 in a text becomes U+FFFD rather than failing the whole write.
  const std::string text = changes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (tarvolo_storage_apply(text.c_str())) {
    fault_ = SaveFault::None;
  } else {
    // Logged only at the first refusal; a successful commit clears the fault, so a later refusal
    // is logged again.
    if (fault_ == SaveFault::None) spdlog::error("the browser's storage refused to keep the profile (full or not allowed)");
    fault_ = SaveFault::DiskFull;
  }
  pending_.clear();  // what the storage refused is not kept, as on a full disk
}

// The whole rest of the item must be a number that fits: "i:12" gives 12, while "i:", "i:12x",
// "i:99999999999" and "s:12" give the fallback.
std::int32_t LocalStorageStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const std::optional<std::string> item = Read(key);
  if (!item || item->rfind("i:", 0) != 0) return fallback;
  std::int32_t value = 0;
  const char* first = item->data() + 2;
  const char* last = item->data() + item->size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last ? value : fallback;
}

std::string LocalStorageStore::GetString(std::string_view key, std::string_view fallback) const {
  const std::optional<std::string> item = Read(key);
  if (!item || item->rfind("s:", 0) != 0) return std::string(fallback);
  return item->substr(2);
}

void LocalStorageStore::SetInt(std::string_view key, std::int32_t value) { Write(key, "i:" + std::to_string(value)); }

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
  Write(key, "s:" + std::string(value));
}

bool LocalStorageStore::HasKey(std::string_view key) const {
  const std::optional<std::string> item = Read(key);
  return item && (item->rfind("i:", 0) == 0 || item->rfind("s:", 0) == 0);
}

void LocalStorageStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void LocalStorageStore::DeleteAll() {
  // Pending writes are dropped first, or the end of an open batch would bring them back. The
  // removal itself does not wait for the batch.
  pending_.clear();
  tarvolo_storage_remove_prefixed(prefix_.c_str());
}

}  // namespace tarvolo
