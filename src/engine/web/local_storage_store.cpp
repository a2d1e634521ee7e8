#include "engine/web/local_storage_store.h"

#include <emscripten.h>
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
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (error) {
    return 0;
  }
});

// 1 when written, 0 when the storage is full or refused.
EM_JS(int, tarvolo_storage_set, (const char* name, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (error) {
    return 0;
  }
});

EM_JS(void, tarvolo_storage_remove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
  } catch (error) {
  }
});

EM_JS(void, tarvolo_storage_remove_prefixed, (const char* prefix), {
  try {
    const start = UTF8ToString(prefix);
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

void LocalStorageStore::Write(std::string_view key, const std::string& tagged) {
  if (!tarvolo_storage_set(ItemName(key).c_str(), tagged.c_str())) {
    spdlog::error("the browser's storage refused to keep {} (full or not allowed)", key);
  }
}

std::int32_t LocalStorageStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const std::optional<std::string> item = ReadItem(ItemName(key));
  if (!item || item->rfind("i:", 0) != 0) return fallback;
  std::int32_t value = 0;
  const char* first = item->data() + 2;
  const char* last = item->data() + item->size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last ? value : fallback;
}

std::string LocalStorageStore::GetString(std::string_view key, std::string_view fallback) const {
  const std::optional<std::string> item = ReadItem(ItemName(key));
  if (!item || item->rfind("s:", 0) != 0) return std::string(fallback);
  return item->substr(2);
}

void LocalStorageStore::SetInt(std::string_view key, std::int32_t value) { Write(key, "i:" + std::to_string(value)); }

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
  Write(key, "s:" + std::string(value));
}

bool LocalStorageStore::HasKey(std::string_view key) const {
  const std::optional<std::string> item = ReadItem(ItemName(key));
  return item && (item->rfind("i:", 0) == 0 || item->rfind("s:", 0) == 0);
}

void LocalStorageStore::DeleteKey(std::string_view key) { tarvolo_storage_remove(ItemName(key).c_str()); }

void LocalStorageStore::DeleteAll() { tarvolo_storage_remove_prefixed(prefix_.c_str()); }

}  // namespace tarvolo
