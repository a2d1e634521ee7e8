/*
 * Runs audio sources against the engine's headless device and reads back what reached it: the log
 * of started sounds, the voices still playing and their volumes. The fixture puts each source on
 * an object of its own, and time passes only as frames are stepped. Log entries outlast their
 * sounds, so play counts add up while the playing count falls.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace tarvolo {
namespace {

class Audio : public ::testing::Test {
 protected:
  AudioSource* Source(const std::string& name, const std::string& clip) {
    auto* source = engine.CreateObject(name)->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
  }

  Engine engine;
  // Must stay below engine: members are initialised in order, and this one is fetched from it.
  HeadlessAudioDevice& device = *AudioSystem::Of(engine).headless();
};

TEST_F(Audio, HeadlessDeviceRecordsEverySoundWithItsTimeVolumeAndKind) {
  AudioSource* music = Source("GameMaster", "music");
  music->loop = true;
  music->volume = 0.8f;
  AudioSource* effects = Source("GameController", "");
  engine.RunFrames(6);
  music->Play();
  effects->PlayOneShot("headShot", 0.5f);
  effects->mute = true;
  effects->PlayOneShot("hitCoin");

  const auto& played = device.played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "music");
  EXPECT_EQ(played[0].kind, PlayKind::Play);
  EXPECT_TRUE(played[0].loop);
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  EXPECT_EQ(played[0].source, "GameMaster");
  EXPECT_EQ(played[0].frame, 6);
  // Six frames of 1/60 s.
  EXPECT_NEAR(played[0].time, 0.1, 1e-6);
  EXPECT_EQ(played[1].kind, PlayKind::OneShot);
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(played[2].volume, 0);  // muted sources play on, silently
  EXPECT_EQ(device.PlayCount("headShot"), 1);
}

TEST_F(Audio, SourceFollowsPlayPauseStopAndItsObject) {
  device.SetClipLength("victoryLevel", 0.5f);
  AudioSource* jingle = Source("jingle", "victoryLevel");
  jingle->Play();
  jingle->PlayOneShot("slotLose");
  EXPECT_TRUE(jingle->isPlaying());
  jingle->Pause();
  EXPECT_FALSE(jingle->isPlaying());
  engine.RunFrames(60);  // paused voices do not run out
  jingle->UnPause();
  EXPECT_TRUE(jingle->isPlaying());
  engine.RunFrames(33);  // 0.55 s: the clip has ended, the 1 s one-shot plays on
  // isPlaying speaks for the source's own clip, while the device still counts the one-shot's
  // voice, which Stop then ends too.
  EXPECT_FALSE(jingle->isPlaying());
  EXPECT_EQ(device.playingCount(), 1u);
  jingle->Stop();
  EXPECT_EQ(device.playingCount(), 0u);

  // A looping source started on enable stops with its object and starts again with it.
  AudioSource* music = Source("music", "");
  // Off while the fields are set, so that enabling it finds playOnAwake and the clip in place.
  music->gameObject().SetActive(false);
  music->clip = "theme";
  music->loop = true;
  music->playOnAwake = true;
  music->gameObject().SetActive(true);
  engine.RunFrames(120);
  EXPECT_TRUE(music->isPlaying());
  music->volume = 0.25f;
  // The new volume is passed on to the running voice as the frame is stepped.
  engine.RunFrames(1);
  EXPECT_EQ(device.played().back().clip, "theme");
  EXPECT_FLOAT_EQ(device.VolumeOf(device.played().back().voice), 0.25f);  // reaches the sound already playing
  music->gameObject().SetActive(false);
  EXPECT_EQ(device.playingCount(), 0u);
  music->gameObject().SetActive(true);
  EXPECT_EQ(device.PlayCount("theme"), 2);
  engine.Destroy(&music->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(device.playingCount(), 0u);
}

}  // namespace
}  // namespace tarvolo
