/*
 * Imitates playback by bookkeeping alone: Start logs the request and opens a voice, and Update
 * runs the voices' time down and erases those that end. Calls given the id of an ended voice do
 * nothing or answer zero or false.
 */
#include "engine/audio/headless_audio_device.h"

#include <algorithm>
#include <iterator>

namespace tarvolo {

namespace {
constexpr float kDefaultClipSeconds = 1.0f;
}  // namespace

int HeadlessAudioDevice::PlayCount(std::string_view clip) const {
  const auto found = playCounts_.find(clip);
  return found != playCounts_.end() ? found->second : 0;
}

VoiceId HeadlessAudioDevice::Start(const PlayRequest& request) {
  VoiceId voice = nextVoice_++;
  played_.push_back({request, voice});
  // The 4097th sound pushes out the oldest, which playCounts_ goes on counting.
  if (played_.size() > kRecordedSounds) played_.pop_front();
  ++playCounts_[request.clip];
  // The length is read once, here, so a later SetClipLength leaves this voice as it is.
  auto length = clipLengths_.find(request.clip);
  voices_[voice] = {length != clipLengths_.end() ? length->second : kDefaultClipSeconds, request.loop, false,
                    request.volume};
  return voice;
}

void HeadlessAudioDevice::Pause(VoiceId voice) {
  if (auto found = voices_.find(voice); found != voices_.end()) found->second.paused = true;
}

void HeadlessAudioDevice::Resume(VoiceId voice) {
  if (auto found = voices_.find(voice); found != voices_.end()) found->second.paused = false;
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto found = voices_.find(voice); found != voices_.end()) found->second.volume = volume;
}

float HeadlessAudioDevice::VolumeOf(VoiceId voice) const {
  auto found = voices_.find(voice);
  return found != voices_.end() ? found->second.volume : 0.0f;
}

bool HeadlessAudioDevice::IsPaused(VoiceId voice) const {
  auto found = voices_.find(voice);
  return found != voices_.end() && found->second.paused;
}

void HeadlessAudioDevice::Update(float unscaledSeconds) {
  for (auto entry = voices_.begin(); entry != voices_.end();) {
    Voice& voice = entry->second;
    // A 1 s clip stepped by 0.4 s has 0.6, 0.2, then -0.2 left and is erased on the third step;
    // pausing freezes what is left.
    if (!voice.loop && !voice.paused) voice.remaining -= unscaledSeconds;
    entry = !voice.loop && voice.remaining <= 0 ? voices_.erase(entry) : std::next(entry);
  }
}

}  // namespace tarvolo
