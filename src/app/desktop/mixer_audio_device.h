// The desktop game's sound: an AudioDevice that plays clips through SDL2_mixer. A clip name
// is a file under the asset folder's Sounds/ ("hitCoin" -> Sounds/hitCoin.wav; a name with a
// folder, "Sounds/hitCoin", is a path from the asset folder), decoded once and kept. Each
// voice is one mixer channel; the background music is a looping voice like any other.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace tarvolo {

inline constexpr int kMixerChannels = 32;

class MixerAudioDevice : public AudioDevice {
 public:
  /// Opens the sound output; nullptr (with the reason in the log) when there is none.
  static std::unique_ptr<MixerAudioDevice> Open(std::filesystem::path assetRoot);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  VoiceId Start(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float unscaledSeconds) override;

  /// Holds every voice while the application is away, on top of the game's own pauses: on
  /// return, what the game had paused stays paused and the rest plays on.
  void SetApplicationPaused(bool paused);

 private:
  explicit MixerAudioDevice(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}
  struct Voice {
    int channel = -1;
    bool pausedByGame = false;
  };
  /// The channel of a voice that still owns it, or -1.
  int ChannelOf(VoiceId voice) const;
  Mix_Chunk* ChunkFor(const std::string& clip);
  std::filesystem::path FileOf(const std::string& clip) const;

  std::filesystem::path assetRoot_;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // null: the clip cannot be loaded
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_ = std::vector<VoiceId>(kMixerChannels, 0);
  VoiceId nextVoice_ = 1;
  bool applicationPaused_ = false;
};

}  // namespace tarvolo
