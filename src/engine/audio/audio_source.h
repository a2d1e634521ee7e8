// Plays clips by name on its object: one clip of its own (Play, Stop, Pause, UnPause) and any
// number of one-shots over it. A source stops everything it plays when it is disabled, its
// object deactivated or destroyed. Changes to `volume` and `mute` reach sounds already
// playing within the frame.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/component.h"

namespace tarvolo {

class AudioSystem;

class AudioSource final : public Component {
  TARVOLO_COMPONENT(AudioSource)

 public:
  /// The source's own clip, by name.
  std::string clip;
  float volume = 1;
  bool loop = false;
  /// Silences the source while it goes on playing.
  bool mute = false;
  /// Plays `clip` whenever the source is enabled.
  bool playOnAwake = false;

  bool wantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  /// Plays `clip` from its start, cutting the source's own clip if it was playing.
  void Play();
  /// Plays a clip once at `volume` times `volumeScale`, over whatever else is playing.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
  /// Stops the own clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  /// True while the own clip plays (not while paused, not for one-shots).
  bool isPlaying() const;

 private:
  friend class AudioSystem;
  AudioDevice* device() const;
  float EffectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }
  PlayRequest Request(const std::string& clipName, float scale, bool looping, PlayKind kind) const;
  /// Brings the device in line with `volume` and `mute`, and forgets ended one-shots.
  void Sync();
  void ForgetVoices();

  AudioSystem* system_ = nullptr;  // set while enabled
  std::size_t systemIndex_ = 0;
  VoiceId voice_ = 0;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
  float syncedVolume_ = 1;
  bool syncedMute_ = false;
};

}  // namespace tarvolo
