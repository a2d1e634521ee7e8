// The audio device of headless runs and tests: plays nothing and writes down the sounds it was
// asked to play: every clip's count for the whole run, and the latest sounds themselves (a
// bounded record, so that a run of thousands of levels does not grow with it). A voice lasts
// as long as its clip's length (1 s unless told otherwise), counted in the real time the
// engine reports each frame.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace tarvolo {

/// One sound the headless device was asked to play, and the voice it got.
struct PlayedSound : PlayRequest {
  VoiceId voice = 0;
};

class HeadlessAudioDevice : public AudioDevice {
 public:
  /// The sounds that kept in the record: the latest kRecordedSounds started, in order.
  static constexpr std::size_t kRecordedSounds = 4096;
  const std::deque<PlayedSound>& played() const { return played_; }
  /// How many times a clip was started since the record was last cleared.
  int PlayCount(std::string_view clip) const;
  void ClearRecord() {
    played_.clear();
    playCounts_.clear();
  }
  /// Voices playing now (paused ones included).
  std::size_t playingCount() const { return voices_.size(); }
  /// The volume a voice plays at now; 0 once it has ended.
  float VolumeOf(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;

  void SetClipLength(const std::string& clip, float seconds) { clipLengths_[clip] = seconds; }

  VoiceId Start(const PlayRequest& request) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  void Update(float unscaledSeconds) override;

 private:
  struct Voice {
    float remaining;  // seconds; looping voices never run out
    bool loop;
    bool paused = false;
    float volume;
  };
  std::deque<PlayedSound> played_;
  std::map<std::string, int, std::less<>> playCounts_;
  std::map<VoiceId, Voice> voices_;
  std::map<std::string, float, std::less<>> clipLengths_;
  VoiceId nextVoice_ = 1;
};

}  // namespace tarvolo
