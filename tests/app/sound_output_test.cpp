// What a player hears, written down by SDL's disk audio driver (SDL_AUDIODRIVER=disk): the
// music plays on the home screen; with the music switched off a shot, a hit and a coin each
// make the output sound at their moment, with silence between them; and while the window is
// away the output is silent.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/desktop/mixer_audio_device.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/paths.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "profile/game_master.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;

constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;  // the mixer's 16-bit stereo output
constexpr int kAudible = 400;                              // peak of a sample, of 32767
constexpr int kSilent = 8;

/// The output file's length when each clip started.
struct Heard {
  std::string clip;
  std::uintmax_t at;
};

/// Passes every request to the mixer and notes where in the output each clip begins.
class ListeningDevice : public AudioDevice {
 public:
  ListeningDevice(std::unique_ptr<MixerAudioDevice> mixer, std::filesystem::path output, std::vector<Heard>& heard)
      : mixer_(std::move(mixer)), output_(std::move(output)), heard_(heard) {}
  VoiceId Start(const PlayRequest& request) override {
    std::error_code error;
    heard_.push_back({request.clip, std::filesystem::file_size(output_, error)});
    return mixer_->Start(request);
  }
  void Stop(VoiceId voice) override { mixer_->Stop(voice); }
  void Pause(VoiceId voice) override { mixer_->Pause(voice); }
  void Resume(VoiceId voice) override { mixer_->Resume(voice); }
  void SetVolume(VoiceId voice, float volume) override { mixer_->SetVolume(voice, volume); }
  bool IsPlaying(VoiceId voice) const override { return mixer_->IsPlaying(voice); }
  void Update(float seconds) override { mixer_->Update(seconds); }
  MixerAudioDevice& mixer() { return *mixer_; }

 private:
  std::unique_ptr<MixerAudioDevice> mixer_;
  std::filesystem::path output_;
  std::vector<Heard>& heard_;
};

/// The loudest sample in [from, from + seconds) of the output.
int PeakIn(const std::vector<std::uint8_t>& output, std::uintmax_t from, double seconds) {
  const std::uintmax_t to = std::min<std::uintmax_t>(output.size(), from + static_cast<std::uintmax_t>(seconds * kBytesPerSecond));
  int peak = 0;
  for (std::uintmax_t at = from & ~std::uintmax_t{1}; at + 1 < to; at += 2) {
    const auto sample = static_cast<std::int16_t>(output[at] | (output[at + 1] << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// Steps the game in real time, as the window does, so the output keeps pace with it.
void PlayFor(Engine& engine, double seconds) {
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    engine.Step(1.0f / 60);
    SDL_Delay(16);
  }
}

TEST(SoundOutput, MusicAtHomeShotsHitsAndCoinsInPlayAndSilenceWhileAway) {
  ScratchDir dir;
  const std::filesystem::path output = dir / "output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::Open(TARVOLO_ASSET_DIR);
  if (!mixer) GTEST_SKIP() << "SDL has no disk audio driver here";

  std::unique_ptr<Engine> engine = CreateGameEngine(11, ResolveGamePaths(dir / "data", {}));
  std::vector<Heard> heard;
  auto listening = std::make_unique<ListeningDevice>(std::move(mixer), output, heard);
  ListeningDevice& device = *listening;
  AudioSystem::Of(*engine).SetDevice(std::move(listening));

  PlayFor(*engine, 2.5);  // the loading scene, then the home screen with its music
  std::error_code error;
  const std::uintmax_t homeEnd = std::filesystem::file_size(output, error);
  GameMaster::SetSettingMusicOnOff(0);  // from here on, only the game's sounds

  Options options;
  options.autoplay = true;
  const std::unique_ptr<AutoplayBot> bot = StartAutoplay(*engine, options, 11);
  auto heardOne = [&](std::string_view start) {
    for (const Heard& sound : heard) {
      if (sound.at > homeEnd && sound.clip.starts_with(start)) return true;
    }
    return false;
  };
  for (int second = 0; second < 40 && !(heardOne("clipGun") && heardOne("listSoundHitDamage") && heardOne("hitCoin"));
       ++second) {
    PlayFor(*engine, 1);
  }
  PlayFor(*engine, 0.5);
  const std::uintmax_t playEnd = std::filesystem::file_size(output, error);

  engine->SetApplicationPaused(true);
  device.mixer().SetApplicationPaused(true);
  PlayFor(*engine, 0.2);  // what was mixed before the pause leaves the buffers
  const std::uintmax_t awayStart = std::filesystem::file_size(output, error);
  SDL_Delay(800);
  const std::uintmax_t awayEnd = std::filesystem::file_size(output, error);
  engine->SetInputSource(nullptr);
  engine.reset();

  const std::vector<std::uint8_t> sound = ReadAll(output);
  ASSERT_GT(homeEnd, kBytesPerSecond) << "the output runs at the game's pace";
  EXPECT_GT(PeakIn(sound, homeEnd - kBytesPerSecond, 1), kAudible) << "music on the home screen";

  for (const char* kind : {"clipGun", "listSoundHitDamage", "hitCoin"}) {
    const Heard* first = nullptr;
    for (const Heard& one : heard) {
      if (one.at > homeEnd && one.clip.starts_with(kind)) {
        first = &one;
        break;
      }
    }
    ASSERT_NE(first, nullptr) << "the level played a " << kind << " sound";
    EXPECT_GT(PeakIn(sound, first->at, 0.25), kAudible) << first->clip << " is heard at its moment";
  }
  // Between the sounds of play the output falls silent: what is heard is the sounds themselves.
  int quietest = 32767;
  for (std::uintmax_t at = homeEnd + kBytesPerSecond; at + kBytesPerSecond / 10 < playEnd; at += kBytesPerSecond / 10) {
    quietest = std::min(quietest, PeakIn(sound, at, 0.1));
  }
  EXPECT_LE(quietest, kSilent) << "no music once it is switched off";

  ASSERT_GT(awayEnd, awayStart + kBytesPerSecond / 2) << "the output goes on while away";
  EXPECT_LE(PeakIn(sound, awayStart, static_cast<double>(awayEnd - awayStart) / kBytesPerSecond), kSilent)
      << "silent while the window is away";
}

}  // namespace
}  // namespace tarvolo
