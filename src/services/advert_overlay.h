// The desktop's rewarded adverts: an overlay over the game that plays a countdown "video" of
// a few seconds with a close button. Watching it to the end grants the reward (reported
// before the close); closing it earlier grants nothing. Whether a video is ready is a setting.
// The countdown runs in real time, so slow motion or a paused game does not stretch it, and
// the background music pauses while it plays.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "services/rewarded_ad_service.h"

namespace tarvolo {

class Engine;
class Image;
class Text;

inline constexpr float kAdvertVideoSeconds = 5.0f;

/// The overlay's component, on its canvas object.
class AdvertOverlay : public Component {
  TARVOLO_COMPONENT(AdvertOverlay)

 public:
  /// Builds the overlay over the active scene and starts the video.
  static AdvertOverlay* Open(Engine& engine, float videoSeconds, RewardedAdCallbacks callbacks);

  void Update() override;
  /// The close button: ends the video, granted or not.
  void OnClickClose();
  void OnDestroy() override;

  bool rewardGranted() const { return granted_; }
  bool closed() const { return closed_; }
  float secondsLeft() const { return secondsLeft_; }

 private:
  void Build();
  void ShowProgress();

  RewardedAdCallbacks callbacks_;
  float videoSeconds_ = kAdvertVideoSeconds;
  float secondsLeft_ = kAdvertVideoSeconds;
  bool granted_ = false;
  bool closed_ = false;
  int shownSeconds_ = -1;  // the whole seconds the countdown text shows
  Handle<Text> countdown_;
  Handle<Text> status_;
  Handle<Image> ring_;
};

class OverlayRewardedAds : public RewardedAdService {
 public:
  /// `engine` is the one the overlay opens in; it outlives this service.
  OverlayRewardedAds(Engine& engine, bool videoReady, float videoSeconds = kAdvertVideoSeconds)
      : engine_(engine), videoReady_(videoReady), videoSeconds_(videoSeconds) {}

  void SetCallbacks(RewardedAdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  std::string Initialize() override;
  /// Ready when the settings say so and no video is playing.
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo(std::string_view placement) override;

  /// The video playing now, or nullptr.
  AdvertOverlay* playing() const { return playing_.Get(); }

 private:
  Engine& engine_;
  bool videoReady_;
  float videoSeconds_;
  RewardedAdCallbacks callbacks_;
  Handle<AdvertOverlay> playing_;
};

}  // namespace tarvolo
