/*
 * Tests SignedPrefs, which stores beside each value a check text and the index of the check key
 * used. The tests write through the static calls, then read or alter the raw store behind them.
 * Those calls go through the current Installation, which the fixture creates over its engine;
 * without one, reads give the default and writes are dropped.
 */
#include "profile/signed_prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/memory_store.h"

namespace tarvolo {
namespace {

class SignedPrefsTest : public ::testing::Test {
 protected:
  SignedPrefsTest() { engine.SetDeviceId("device-a"); }
  KeyValueStore& store() { return engine.store(); }

  Engine engine;
  // Must stay below engine: members are built in order of declaration and destroyed in reverse, so
  // the engine outlives the Installation made from it.
  SignedPrefs::Installation prefs{engine};
};

TEST_F(SignedPrefsTest, Md5MatchesTheReferenceDigests) {
  EXPECT_EQ(SignedPrefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SignedPrefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(SignedPrefs::Md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST_F(SignedPrefsTest, WritesTheValueItsCheckAndTheCheckKeyIndex) {
  SignedPrefs::SetInt("user_coin", -250);
  SignedPrefs::SetString("user_avatar", "fox");
  EXPECT_EQ(store().GetInt("user_coin"), -250);
  EXPECT_EQ(store().GetString("user_avatar"), "fox");
  for (const char* key : {"user_coin", "user_avatar"}) {
    // Only the shape of the check is tested, 32 lowercase hex digits, because its content depends
    // on which check key was picked.
    std::string check = store().GetString(std::string(key) + "_encryption_check");
    EXPECT_EQ(check.size(), 32u);
    EXPECT_EQ(check.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The default of -1 makes an index that was not stored fail the lower bound.
    int index = store().GetInt(std::string(key) + "_used_key", -1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 3);
  }
  EXPECT_EQ(SignedPrefs::GetInt("user_coin", 10), -250);
  EXPECT_EQ(SignedPrefs::GetString("user_avatar", "none"), "fox");
}

TEST_F(SignedPrefsTest, EveryCheckKeyIsUsedAndEachWriteStillReadsBack) {
  bool used[4] = {};
  // If the four keys were picked evenly at random, 64 writes would miss one of them about 4 times
  // in 100 million runs.
  for (int value = 0; value < 64; ++value) {
    SignedPrefs::SetInt("number_slot_spin", value);
    used[store().GetInt("number_slot_spin_used_key")] = true;
    ASSERT_EQ(SignedPrefs::GetInt("number_slot_spin", -1), value);
  }
  EXPECT_TRUE(used[0] && used[1] && used[2] && used[3]);
}

struct Tampering {
  const char* what;
  std::function<void(KeyValueStore&)> change;
};

TEST_F(SignedPrefsTest, AValueThatFailsItsCheckReadsAsTheDefaultAndStaysStored) {
  const Tampering cases[] = {
      {"value changed", [](KeyValueStore& s) { s.SetInt("user_coin", 99999); }},
      {"check missing", [](KeyValueStore& s) { s.DeleteKey("user_coin_encryption_check"); }},
      {"check wrong", [](KeyValueStore& s) { s.SetString("user_coin_encryption_check", std::string(32, 'a')); }},
      {"index 4", [](KeyValueStore& s) { s.SetInt("user_coin_used_key", 4); }},
      {"index -1", [](KeyValueStore& s) { s.SetInt("user_coin_used_key", -1); }},
      {"value stored as text", [](KeyValueStore& s) { s.SetString("user_coin", "500"); }},
  };
  for (const Tampering& tampering : cases) {
    SCOPED_TRACE(tampering.what);
    // Each case starts from a fresh valid write, which undoes the damage of the case before it.
    SignedPrefs::SetInt("user_coin", 500);
    tampering.change(store());
    std::string checkBefore = store().GetString("user_coin_encryption_check");
    EXPECT_EQ(SignedPrefs::GetInt("user_coin", 10), 10);
    // A failed read must not store a new check, or the altered value would pass on the next read.
    EXPECT_EQ(store().GetString("user_coin_encryption_check"), checkBefore);
  }
  EXPECT_EQ(SignedPrefs::GetInt("never_written", 7), 7);
  EXPECT_EQ(SignedPrefs::GetString("never_written", "x"), "x");
}

TEST_F(SignedPrefsTest, ATextCheckDoesNotPassForTheSameDigitsStoredAsAnInteger) {
  SignedPrefs::SetString("last_day_check_reward", "86400");
  store().SetInt("last_day_check_reward", 86400);
  // The digits are the same, but the check was made for a text, so the integer does not pass and
  // the default 0 is returned.
  EXPECT_EQ(SignedPrefs::GetInt("last_day_check_reward", 0), 0);
}

TEST_F(SignedPrefsTest, AnotherDeviceFailsEveryCheck) {
  SignedPrefs::SetInt("user_level", 42);
  engine.SetDeviceId("device-b");
  SignedPrefs::Installation otherDevice(engine);
  // The static call now goes through the Installation made last, which was built under device-b.
  EXPECT_EQ(SignedPrefs::GetInt("user_level", 1), 1);
  // The first Installation still accepts its own value although the engine's id has changed, so
  // once used it does not follow a later change of id.
  EXPECT_EQ(prefs.GetInt("user_level", 1), 42);
}

TEST(SignedPrefsWithoutInstallation, ReadsDefaultsAndDropsWrites) {
  Engine engine;
  SignedPrefs::SetInt("user_coin", 5);
  EXPECT_FALSE(engine.store().HasKey("user_coin"));
  EXPECT_EQ(SignedPrefs::GetInt("user_coin", 10), 10);
  EXPECT_EQ(SignedPrefs::current(), nullptr);
}

}  // namespace
}  // namespace tarvolo
