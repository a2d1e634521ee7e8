// The browser game's sound: an AudioDevice on OpenAL (which Emscripten runs on Web Audio).
// Clips are the same WAV files as on the desktop, found the same way ("hitCoin" ->
// Sounds/hitCoin.wav under the asset folder), decoded once into buffers. Each voice is one
// OpenAL source; finished sources are reused.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace tarvolo {

class OpenAlAudioDevice : public AudioDevice {
 public:
  /// Opens the sound output; nullptr (with the reason in the log) when there is none.
  static std::unique_ptr<OpenAlAudioDevice> Open(std::filesystem::path assetRoot);
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  VoiceId Start(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float unscaledSeconds) override;

  /// Holds every voice while the page is hidden or unfocused; on return what the game had
  /// paused stays paused.
  void SetApplicationPaused(bool paused);

 private:
  OpenAlAudioDevice(std::filesystem::path assetRoot, ALCdevice* device, ALCcontext* context);
  struct Voice {
    ALuint source = 0;
    bool pausedByGame = false;
  };
  ALuint BufferFor(const std::string& clip);
  const Voice* Find(VoiceId voice) const;

  std::filesystem::path assetRoot_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<std::string, ALuint, std::less<>> buffers_;  // 0: the clip cannot be loaded
  std::map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  bool applicationPaused_ = false;
};

}  // namespace tarvolo
