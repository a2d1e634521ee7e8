// What GameMaster needs of the audio source that plays the background music. The scene that
// holds GameMaster hands it one; without one, music settings still store and nothing plays.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace tarvolo {

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
};

/// The background music played by an audio source of the scene (a looping clip).
class SceneMusic : public MusicPlayer {
 public:
  explicit SceneMusic(AudioSource* source) : source_(source) {}
  void Play() override {
    if (AudioSource* source = source_.Get()) source->Play();
  }
  void Stop() override {
    if (AudioSource* source = source_.Get()) source->Stop();
  }
  void Pause() override {
    if (AudioSource* source = source_.Get()) source->Pause();
  }
  void UnPause() override {
    if (AudioSource* source = source_.Get()) source->UnPause();
  }

 private:
  Handle<AudioSource> source_;
};

}  // namespace tarvolo
