/*
 * Keeps the list of enabled sources and, each frame, lets the device count time before the sources
 * sync, so voices that have just run out are already gone by then.
 */
#include "engine/audio/audio_system.h"

namespace tarvolo {

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (AudioSystem* system = engine.GetSystem<AudioSystem>()) return *system;
  return engine.AddSystem<AudioSystem>();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Voice ids belong to the device that gave them out, so sources drop theirs before it goes.
  for (AudioSource* source : sources_) source->ForgetVoices();
  device_ = std::move(device);
}

void AudioSystem::AfterUpdate(Engine& engine) {
  device_->Update(engine.time().unscaledDeltaTime);
  for (AudioSource* source : sources_) source->Sync();
}

void AudioSystem::Add(AudioSource& source) {
  if (source.system_) return;
  source.system_ = this;
  source.systemIndex_ = sources_.size();
  sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  if (source.system_ != this) return;
  std::size_t index = source.systemIndex_;
  if (index + 1 != sources_.size()) {
    // The last source fills the gap: removing index 1 of 4 moves index 3 there.
    sources_[index] = sources_.back();
    sources_[index]->systemIndex_ = index;
  }
  sources_.pop_back();
  source.system_ = nullptr;
}

}  // namespace tarvolo
