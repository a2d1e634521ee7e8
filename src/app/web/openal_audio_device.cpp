/*
 * Plays WAV clips through OpenAL, with one source for each voice and one buffer shared by all
 * voices of a clip. Start finds or loads the buffer and hands out an id, which the other calls
 * look up in voices_; for an id no longer there they do nothing. Sources are freed by Stop, or by
 * Update once IsPlaying says the voice has ended. Pauses come from two sides, the game for one
 * voice and the application for all, and a voice sounds only when neither holds it.
 */
#include "app/web/openal_audio_device.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app/web/wav_clip.h"

namespace tarvolo {

namespace {

constexpr std::size_t kMostVoices = 32;  // as many as the desktop mixer's channels

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A bare name is looked for in Sounds: "click" gives Sounds/click.wav, while "Music/theme" gives
// Music/theme.wav. The ending is appended, so a dot in the name survives.
std::filesystem::path ClipFile(const std::filesystem::path& assetRoot, const std::string& clip) {
  const std::filesystem::path name = clip.find('/') == std::string::npos ? "Sounds/" + clip : clip;
  return assetRoot / (name.string() + ".wav");
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::filesystem::path assetRoot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    spdlog::warn("no sound: the browser gives no audio output");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    spdlog::warn("no sound: the audio context cannot be made");
    // The context belongs to the device, so it has to go before the device is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(assetRoot), device, context));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::filesystem::path assetRoot, ALCdevice* device, ALCcontext* context)
    : assetRoot_(std::move(assetRoot)), device_(device), context_(context) {}

// OpenAL refuses to delete a buffer that a source still uses, so the sources go first. The context
// is then released, destroyed and its device closed, in that order.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (auto& [id, voice] : voices_) alDeleteSources(1, &voice.source);
  for (auto& [name, buffer] : buffers_) {
    // Clips that failed to load are kept as 0 and own no buffer.
    if (buffer) alDeleteBuffers(1, &buffer);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

ALuint OpenAlAudioDevice::BufferFor(const std::string& clip) {
  if (const auto known = buffers_.find(clip); known != buffers_.end()) return known->second;
  ALuint buffer = 0;
  const std::filesystem::path file = ClipFile(assetRoot_, clip);
  const std::optional<std::string> bytes = ReadFile(file);
  const std::optional<PcmClip> pcm = bytes ? DecodeWav(*bytes) : std::nullopt;
  if (pcm && !pcm->samples.empty()) {
    alGenBuffers(1, &buffer);
    // The size is in bytes: 1000 samples of 16 bits are 2000. OpenAL copies the data, so the
    // decoded clip may go when this method returns.
    alBufferData(buffer, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(std::int16_t)), pcm->sampleRate);
  } else {
    spdlog::warn("sound {} cannot be played: {} is missing or not a PCM WAV file", clip, file.string());
  }
  // A failure is stored too, so a missing file is read and warned about once, not at each Start.
  buffers_.emplace(clip, buffer);
  return buffer;
}

// Returns 0 when the clip cannot be played or all voices are taken.
VoiceId OpenAlAudioDevice::Start(const PlayRequest& request) {
  const ALuint buffer = BufferFor(request.clip);
  if (!buffer) return 0;
  Update(0);  // frees the sources of voices that have ended
  if (voices_.size() >= kMostVoices) return 0;
  ALuint source = 0;
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, request.volume);
  // A voice started during an application pause stays silent but gets its id;
  // SetApplicationPaused(false) then plays it.
  if (!applicationPaused_) alSourcePlay(source);
  const VoiceId id = nextVoice_++;
  voices_[id] = {source, false};
  return id;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId voice) const {
  const auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  const auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  alSourceStop(found->second.source);
  alDeleteSources(1, &found->second.source);
  voices_.erase(found);
}

void OpenAlAudioDevice::Pause(VoiceId voice) {
  const auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  // Marked even during an application pause, so that the end of that pause leaves this voice
  // silent.
  found->second.pausedByGame = true;
  alSourcePause(found->second.source);
}

void OpenAlAudioDevice::Resume(VoiceId voice) {
  const auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.pausedByGame = false;
  // During an application pause only the mark is cleared, and the voice starts when that pause
  // ends.
  if (!applicationPaused_) alSourcePlay(found->second.source);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const Voice* found = Find(voice)) alSourcef(found->source, AL_GAIN, volume);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* found = Find(voice);
  if (!found) return false;
  // Must come before the state check: OpenAL reports such a source as paused, which would read as
  // ended below, and Update would delete it.
  if (found->pausedByGame || applicationPaused_) return true;  // held, not ended
  ALint state = AL_STOPPED;
  alGetSourcei(found->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenAlAudioDevice::Update(float) {
  for (auto voice = voices_.begin(); voice != voices_.end();) {
    if (IsPlaying(voice->first)) {
      ++voice;
      continue;
    }
    alDeleteSources(1, &voice->second.source);
    // erase returns the next voice, so the loop steps forward itself only for voices it keeps.
    voice = voices_.erase(voice);
  }
}

void OpenAlAudioDevice::SetApplicationPaused(bool paused) {
  // Playing a source that already plays restarts it from the beginning, so a repeated false must
  // not reach the loop.
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  for (auto& [id, voice] : voices_) {
    if (voice.pausedByGame) continue;
    if (paused) alSourcePause(voice.source);
    else alSourcePlay(voice.source);
  }
}

}  // namespace tarvolo
