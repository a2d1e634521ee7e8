// The audio of one engine: the device sounds go to (a headless recorder until the desktop game
// sets its mixer) and a pass each frame that lets the device count time and keeps playing
// sounds in line with their sources.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/engine.h"

namespace tarvolo {

class AudioSystem : public EngineSystem {
 public:
  AudioSystem() : device_(std::make_unique<HeadlessAudioDevice>()) {}

  /// The engine's audio system, created on first use.
  static AudioSystem& Of(Engine& engine);

  AudioDevice& device() { return *device_; }
  /// The recorder, while it is the device (headless runs and tests); null otherwise.
  HeadlessAudioDevice* headless() { return dynamic_cast<HeadlessAudioDevice*>(device_.get()); }
  /// Sends sounds to another device from now on; what was playing is cut off.
  void SetDevice(std::unique_ptr<AudioDevice> device);

  void AfterUpdate(Engine& engine) override;

  // --- used by AudioSource ---------------------------------------------------------------
  void Add(AudioSource& source);
  void Remove(AudioSource& source);

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;  // the enabled ones
};

}  // namespace tarvolo
