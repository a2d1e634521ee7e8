// What GameMaster needs of the audio source that plays the background music. The scene that
// holds GameMaster hands it one; without one, music settings still store and nothing plays.
#pragma once

namespace tarvolo {

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
};

}  // namespace tarvolo
