/*
 * Plays clips on SDL_mixer channels and hands out voice ids for them. Start reuses or loads a
 * decoded chunk, takes a free channel and records the pair both ways: voices_ leads from id to
 * channel, channelOwner_ from channel back to id. ChannelOf accepts a voice only when both agree,
 * so an old id cannot touch a channel that a newer voice has taken. Id 0 stands for "no voice" in
 * Start's result and for an unowned channel. Update drops the voices that have ended.
 */
#include "app/desktop/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace tarvolo {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;  // about 23 ms of latency

// Clamps before scaling to the mixer's range of 0 to 128: 0.5 gives 64, and 1.7 counts as 1 and
// gives 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::filesystem::path assetRoot) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no sound: SDL audio does not start ({})", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
    spdlog::warn("no sound: the sound output does not open ({})", Mix_GetError());
    // Balances the SDL_InitSubSystem above, as no device exists yet whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kMixerChannels);
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(assetRoot)));
}

MixerAudioDevice::~MixerAudioDevice() {
  // Channels stop first because they play from the chunks freed next, and the chunks go before the
  // mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerAudioDevice::FileOf(const std::string& clip) const {
  std::filesystem::path path = clip.find('/') == std::string::npos ? assetRoot_ / "Sounds" / clip : assetRoot_ / clip;
  // Appends rather than replaces, so "step.left" becomes "step.left.wav".
  if (path.extension() != ".wav") path += ".wav";
  return path;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const std::string& clip) {
  auto found = chunks_.find(clip);
  if (found != chunks_.end()) return found->second;
  const std::filesystem::path file = FileOf(clip);
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) spdlog::warn("the sound '{}' does not load from {}: {}", clip, file.string(), Mix_GetError());
  // A failed load is kept as null, so a missing clip is tried and logged once, not at every Start.
  chunks_.emplace(clip, chunk);
  return chunk;
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return -1;
  const int channel = found->second.channel;
  return channelOwner_[channel] == voice ? channel : -1;
}

VoiceId MixerAudioDevice::Start(const PlayRequest& request) {
  Mix_Chunk* chunk = ChunkFor(request.clip);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
  if (channel < 0 || channel >= kMixerChannels) return 0;  // every channel busy
  // A channel keeps its volume from one clip to the next, so each start sets it again.
  Mix_Volume(channel, MixerVolume(request.volume));
  const VoiceId voice = nextVoice_++;
  // The channel's last voice may have ended without an Update since; its entry goes now.
  if (VoiceId previous = channelOwner_[channel]) voices_.erase(previous);
  channelOwner_[channel] = voice;
  voices_[voice] = {channel, false};
  // A voice started while the application is away waits, and SetApplicationPaused(false) sets it
  // going.
  if (applicationPaused_) Mix_Pause(channel);
  return voice;
}

void MixerAudioDevice::Stop(VoiceId voice) {
  if (const int channel = ChannelOf(voice); channel >= 0) {
    Mix_HaltChannel(channel);
    channelOwner_[channel] = 0;
  }
  voices_.erase(voice);
}

void MixerAudioDevice::Pause(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  voices_[voice].pausedByGame = true;
  Mix_Pause(channel);
}

void MixerAudioDevice::Resume(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  voices_[voice].pausedByGame = false;
  // While the application is away only the flag changes; the return resumes the channel.
  if (!applicationPaused_) Mix_Resume(channel);
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  // Mix_Playing also counts paused channels, so a paused voice still reports true here and
  // survives Update.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioDevice::Update(float /*unscaledSeconds*/) {
  // Voices whose clip has ended give their channel back.
  for (auto voice = voices_.begin(); voice != voices_.end();) {
    const int channel = voice->second.channel;
    if (channelOwner_[channel] == voice->first && Mix_Playing(channel)) {
      ++voice;
      continue;
    }
    if (channelOwner_[channel] == voice->first) channelOwner_[channel] = 0;
    voice = voices_.erase(voice);
  }
}

void MixerAudioDevice::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  for (const auto& [voice, state] : voices_) {
    if (channelOwner_[state.channel] != voice) continue;
    if (paused) Mix_Pause(state.channel);
    else if (!state.pausedByGame) Mix_Resume(state.channel);
  }
}

}  // namespace tarvolo
