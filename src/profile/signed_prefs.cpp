/*
 * Stores each value together with an MD5 check and the index of the check key behind it, and hands
 * the value back only when a check computed afresh from it matches. The static calls look up the
 * current engine's installation in a per-thread list and forward to it. Writes go through
 * SaveEncryption and reads through CheckEncryption, and both rely on CheckValue building exactly
 * the same text. An installation joins the list in its constructor and leaves it in its
 * destructor.
 */
#include "profile/signed_prefs.h"

#include <array>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "profile/build_keys.h"
#include "profile/engine_bound.h"
#include "profile/md5.h"

namespace tarvolo {

namespace {

thread_local EngineBoundList<const SignedPrefs::Installation> installations;
thread_local bool warnedUninstalled = false;

/// The installation for the static calls; warns once per thread when there is none, since
/// every read then answers its default and every write is dropped.
const SignedPrefs::Installation* CurrentOrWarn() {
  const SignedPrefs::Installation* installation = SignedPrefs::current();
  if (!installation && !warnedUninstalled) {
    warnedUninstalled = true;
    spdlog::warn("profile store used before GameMaster installed it: reads give defaults, writes are dropped");
  }
  return installation;
}

std::string Key(std::string_view key, std::string_view suffix) {
  std::string joined(key);
  joined += suffix;
  return joined;
}

constexpr int kCheckKeyCount = static_cast<int>(build_keys::kCheckKeys.size());

}  // namespace

// --- Installation ------------------------------------------------------------------------------

SignedPrefs::Installation::Installation(Engine& engine)
    : engine_(engine), privateKey_(engine.deviceId() + std::string(build_keys::kDeviceKeySuffix)) {
  // The list refers to this very object, which is why an installation cannot be copied and must
  // take itself out again before it dies.
  installations.Add(engine, *this);
}

SignedPrefs::Installation::~Installation() { installations.Remove(*this); }

// The value and its two check entries are one batch: a kill between them would leave a
// check that fails, and the key would read as its default from then on.
void SignedPrefs::Installation::SetInt(std::string_view key, int value) const {
  const StoreBatch batch(engine_.store());
  engine_.store().SetInt(key, value);
  SaveEncryption(key, SignedKind::Int, std::to_string(value));
}

void SignedPrefs::Installation::SetString(std::string_view key, std::string_view value) const {
  const StoreBatch batch(engine_.store());
  engine_.store().SetString(key, value);
  SaveEncryption(key, SignedKind::Text, value);
}

int SignedPrefs::Installation::GetInt(std::string_view key, int defaultValue) const {
  // A key never written reads as 0 here and has no check entry. The missing entry cannot equal 32
  // hexadecimal digits, so the caller's default is returned instead of that 0.
  int stored = engine_.store().GetInt(key, 0);
  // The number must be turned into text just as SetInt does it: a stored 7 is checked as "7".
  return CheckEncryption(key, SignedKind::Int, std::to_string(stored)) ? stored : defaultValue;
}

std::string SignedPrefs::Installation::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string stored = engine_.store().GetString(key, {});
  return CheckEncryption(key, SignedKind::Text, stored) ? stored : std::string(defaultValue);
}

void SignedPrefs::Installation::SaveEncryption(std::string_view key, SignedKind type, std::string_view value) const {
  int checkKeyIndex = engine_.random().Range(0, kCheckKeyCount);
  // This batch covers direct calls, keeping the check and its key index together. Under SetInt or
  // SetString it nests inside the batch already open there.
  const StoreBatch batch(engine_.store());
  engine_.store().SetString(Key(key, kCheckSuffix), CheckValue(type, checkKeyIndex, value));
  engine_.store().SetInt(Key(key, kUsedKeySuffix), checkKeyIndex);
}

bool SignedPrefs::Installation::CheckEncryption(std::string_view key, SignedKind type, std::string_view value) const {
  const KeyValueStore& store = engine_.store();
  int checkKeyIndex = store.GetInt(Key(key, kUsedKeySuffix), 0);
  // The index comes from storage and may hold anything, so it is bounded before CheckValue uses it
  // to pick an array element.
  if (checkKeyIndex < 0 || checkKeyIndex >= kCheckKeyCount) return false;
  return store.GetString(Key(key, kCheckSuffix), {}) == CheckValue(type, checkKeyIndex, value);
}

// The hashed text is type word, private key, check key and value, joined by "_". Changing the
// order, the separator or any of the words makes every check already stored fail, and those
// profiles would read as defaults.
std::string SignedPrefs::Installation::CheckValue(SignedKind type, int checkKeyIndex, std::string_view value) const {
  std::string text(type == SignedKind::Int ? build_keys::kIntTypeWord : build_keys::kTextTypeWord);
  text += '_';
  text += privateKey_;
  text += '_';
  text += build_keys::kCheckKeys[checkKeyIndex];
  text += '_';
  text += value;
  return Md5(text);
}

// --- batch --------------------------------------------------------------------------------------

SignedPrefs::Batch::Batch() {
  // The store is remembered here so that the destructor ends the batch on the same store, even if
  // another engine has become current by then. Without an installation the pointer stays null and
  // both ends do nothing.
  if (const Installation* installation = current()) store_ = &installation->engine().store();
  if (store_) store_->BeginBatch();
}

SignedPrefs::Batch::~Batch() {
  if (store_) store_->EndBatch();
}

// --- static calls ------------------------------------------------------------------------------

const SignedPrefs::Installation* SignedPrefs::current() { return installations.ForCurrentEngine(); }

void SignedPrefs::SetInt(std::string_view key, int value) {
  if (const Installation* installation = CurrentOrWarn()) installation->SetInt(key, value);
}

void SignedPrefs::SetString(std::string_view key, std::string_view value) {
  if (const Installation* installation = CurrentOrWarn()) installation->SetString(key, value);
}

int SignedPrefs::GetInt(std::string_view key, int defaultValue) {
  const Installation* installation = CurrentOrWarn();
  return installation ? installation->GetInt(key, defaultValue) : defaultValue;
}

std::string SignedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Installation* installation = CurrentOrWarn();
  return installation ? installation->GetString(key, defaultValue) : std::string(defaultValue);
}

void SignedPrefs::SaveEncryption(std::string_view key, SignedKind type, std::string_view value) {
  if (const Installation* installation = CurrentOrWarn()) installation->SaveEncryption(key, type, value);
}

bool SignedPrefs::CheckEncryption(std::string_view key, SignedKind type, std::string_view value) {
  const Installation* installation = CurrentOrWarn();
  // Without an installation nothing can be verified, so the answer is false.
  return installation && installation->CheckEncryption(key, type, value);
}

std::string SignedPrefs::Md5(std::string_view text) { return Md5Hex(text); }

}  // namespace tarvolo
