/*
 * Checks, through the record kept by the headless audio device, that each level sound call plays
 * its clip once and that none plays while the sound setting is 0. Both tests go through PlayEach,
 * so they cover the same calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

class LevelSounds : public LevelTest {
 protected:
  HeadlessAudioDevice& device() { return *AudioSystem::Of(engine).headless(); }
  void PlayEach(GameController& level) {
    level.PlaySoundFire(2);
    level.PlaySoundEnemyFire();
    level.PlaySoundHeadShot();
    level.PlaySoundHitDamage();
    GameController::PlaySoundFootStep();
    GameController::CallPlaySoundClick();
  }
};

TEST_F(LevelSounds, EachOperationPlaysItsClipOnce) {
  GameController& level = OpenLevel(8);
  PlayEach(level);
  EXPECT_EQ(device().PlayCount("gun5"), 1) << "gun 2 sounds like clip 5";
  EXPECT_EQ(device().PlayCount("enemyShot"), 1);
  EXPECT_EQ(device().PlayCount("headShot"), 1);
  EXPECT_EQ(device().PlayCount("hit2"), 1) << "level 8 hits with clip 8 mod 6";
  EXPECT_EQ(device().PlayCount("footStep"), 1);
  EXPECT_EQ(device().PlayCount("click"), 1);
}

TEST_F(LevelSounds, NothingPlaysWithSoundSwitchedOff) {
  GameController& level = OpenLevel(8);
  GameMaster::SetSettingSoundsOnOff(0);
  // Drops anything recorded before this point, such as sounds from opening the level, so the empty
  // list speaks for PlayEach alone.
  device().ClearRecord();
  PlayEach(level);
  EXPECT_TRUE(device().played().empty());
}

}  // namespace
}  // namespace tarvolo::testing
