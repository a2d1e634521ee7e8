/*
 * Plays one main clip and any number of one-shots as voices on the audio system's device. The
 * source keeps the voice numbers and passes stop, pause and resume on to them; Sync drops voices
 * that have ended and sends on changes to volume or mute. Without a system there is no device, and
 * nothing is played.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace tarvolo {

const MethodTable& AudioSource::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("Play", &AudioSource::Play)
                                       .Add("Stop", &AudioSource::Stop)
                                       .Add("Pause", &AudioSource::Pause)
                                       .Add("UnPause", &AudioSource::UnPause);
  return table;
}

void AudioSource::OnEnable() {
  // Registering comes first, since Play does nothing without system_.
  AudioSystem::Of(engine()).Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stop reaches the device through system_, so it runs before Remove.
  Stop();
  if (system_) system_->Remove(*this);
}

AudioDevice* AudioSource::device() const { return system_ ? &system_->device() : nullptr; }

PlayRequest AudioSource::Request(const std::string& clipName, float scale, bool looping, PlayKind kind) const {
  return {clipName, EffectiveVolume(scale), looping, kind, gameObject().name(), time().time, time().frameCount};
}

void AudioSource::Play() {
  AudioDevice* output = device();
  if (!output || clip.empty()) return;
  // Restarts the main clip from its beginning; one-shots are not stopped.
  if (voice_) output->Stop(voice_);
  voice_ = output->Start(Request(clip, 1, loop, PlayKind::Play));
  paused_ = false;
  // Start was given these values, so Sync need not send them again.
  syncedVolume_ = volume;
  syncedMute_ = mute;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  AudioDevice* output = device();
  if (!output || oneShotClip.empty()) return;
  Sync();
  // A 0 means that no voice started, so there is nothing to track.
  if (VoiceId voice = output->Start(Request(oneShotClip, volumeScale, false, PlayKind::OneShot))) {
    oneShots_.push_back({voice, volumeScale});
  }
}

void AudioSource::Stop() {
  if (AudioDevice* output = device()) {
    if (voice_) output->Stop(voice_);
    for (const OneShot& oneShot : oneShots_) output->Stop(oneShot.voice);
  }
  ForgetVoices();
}

void AudioSource::Pause() {
  AudioDevice* output = device();
  if (!output || paused_) return;
  paused_ = true;
  if (voice_) output->Pause(voice_);
  for (const OneShot& oneShot : oneShots_) output->Pause(oneShot.voice);
}

void AudioSource::UnPause() {
  AudioDevice* output = device();
  if (!output || !paused_) return;
  paused_ = false;
  if (voice_) output->Resume(voice_);
  for (const OneShot& oneShot : oneShots_) output->Resume(oneShot.voice);
}

bool AudioSource::isPlaying() const {
  const AudioDevice* output = device();
  // Tells about the main voice; one-shots alone give false.
  return output && voice_ && !paused_ && output->IsPlaying(voice_);
}

void AudioSource::Sync() {
  AudioDevice* output = device();
  if (!output) return;
  // Paused voices still count as playing for the device, so they stay in the list and can be
  // resumed.
  std::erase_if(oneShots_, [&](const OneShot& oneShot) { return !output->IsPlaying(oneShot.voice); });
  if (voice_ && !output->IsPlaying(voice_)) voice_ = 0;
  if (syncedVolume_ == volume && syncedMute_ == mute) return;
  syncedVolume_ = volume;
  syncedMute_ = mute;
  if (voice_) output->SetVolume(voice_, EffectiveVolume(1));
  // Each one-shot keeps its own scale, so a new source volume does not level them out.
  for (const OneShot& oneShot : oneShots_) output->SetVolume(oneShot.voice, EffectiveVolume(oneShot.scale));
}

void AudioSource::ForgetVoices() {
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
}

}  // namespace tarvolo
