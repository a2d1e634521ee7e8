// Where sounds go: the desktop game's mixer, or the headless recorder. Clips are known by
// name only; the device decides how to find and decode a clip. A device plays voices: one
// clip from its start, once or looping, at a volume, until it ends or is stopped.
#pragma once

#include <cstdint>
#include <string>

namespace tarvolo {

enum class PlayKind {
  Play,     ///< a source's own clip (AudioSource::Play)
  OneShot,  ///< a clip played over whatever the source plays (AudioSource::PlayOneShot)
};

struct PlayRequest {
  std::string clip;
  float volume = 1;  ///< 0 to 1, after the source's volume and mute
  bool loop = false;
  PlayKind kind = PlayKind::Play;
  std::string source;  ///< name of the object that plays it, for logs and tests
  double time = 0;     ///< game time when it was asked for
  long frame = 0;
};

/// Names a voice; 0 is none.
using VoiceId = std::uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Starts a voice; 0 when the clip cannot be played (unknown, no free channel).
  virtual VoiceId Start(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// True from Start until the clip has ended or the voice was stopped (also while paused).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Called once a frame with the real time that has passed.
  virtual void Update(float /*unscaledSeconds*/) {}
};

}  // namespace tarvolo
