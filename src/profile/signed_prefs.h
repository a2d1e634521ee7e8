// The wrapper through which every profile value is stored. Beside each value it writes a
// check value (an MD5 over the value, this device's key and one of four check keys) and the
// index of the check key used; a read whose check fails answers the caller's default. A
// profile edited by hand or copied from another device therefore reads as a fresh one.
//
// The game calls it statically from everywhere. The static calls act on the engine running
// on the calling thread (Engine::Current()), once an Installation for that engine exists:
// GameMaster installs one when it is created. Code that holds an Installation can call the
// same operations on it directly, whichever engine is current.
#pragma once

#include <string>
#include <string_view>

namespace tarvolo {

class Engine;
class KeyValueStore;

/// Which of the two type words a check value starts with.
enum class SignedKind { Int, Text };

class SignedPrefs {
 public:
  static constexpr std::string_view kCheckSuffix = "_encryption_check";
  static constexpr std::string_view kUsedKeySuffix = "_used_key";

  /// Binds the wrapper to one engine's key/value store, device identifier and random
  /// generator, with the build's check keys. While it lives, the static calls made on this
  /// thread while its engine is current go through it (the newest one, if there are several).
  class Installation {
   public:
    explicit Installation(Engine& engine);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    void SetInt(std::string_view key, int value) const;
    void SetString(std::string_view key, std::string_view value) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SaveEncryption(std::string_view key, SignedKind type, std::string_view value) const;
    bool CheckEncryption(std::string_view key, SignedKind type, std::string_view value) const;

    Engine& engine() const { return engine_; }
    /// The device's identifier followed by the build's device-key suffix.
    const std::string& privateKey() const { return privateKey_; }

   private:
    std::string CheckValue(SignedKind type, int checkKeyIndex, std::string_view value) const;

    Engine& engine_;
    std::string privateKey_;
  };

  /// Keeps the profile writes made on this thread while it lives together: after a kill at
  /// any moment storage holds all of them or none. For an operation that changes several
  /// values at once, such as a purchase (the coins and the owned list).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore* store_ = nullptr;
  };

  /// The installation the static calls use now, or nullptr.
  static const Installation* current();

  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  /// The stored value when its check holds, otherwise `defaultValue`.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Writes the check entries of `key` for `value`, with a freshly drawn check key.
  static void SaveEncryption(std::string_view key, SignedKind type, std::string_view value);
  /// Whether the stored check entries of `key` match `value`.
  static bool CheckEncryption(std::string_view key, SignedKind type, std::string_view value);

  /// 32 lower-case hexadecimal digits of the MD5 of the text's bytes.
  static std::string Md5(std::string_view text);
};

}  // namespace tarvolo
