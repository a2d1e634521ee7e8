// The advertising SDK's rewarded videos: whether one is ready, showing one at a placement,
// and the callbacks that tell how it went. Callbacks arrive on the engine's main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvolo {

struct RewardedAdCallbacks {
  std::function<void()> initialized;
  std::function<void()> opened;
  std::function<void()> clicked;
  std::function<void()> rewardGranted;  ///< before `closed` of the same video
  std::function<void()> closed;
  std::function<void()> abandoned;
  /// The SDK's other notices (loads, errors), for the log.
  std::function<void(std::string_view)> notice;
};

class RewardedAdService {
 public:
  virtual ~RewardedAdService() = default;
  virtual void SetCallbacks(RewardedAdCallbacks callbacks) = 0;
  /// Starts the SDK; the answer is its result, for the log.
  virtual std::string Initialize() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
};

}  // namespace tarvolo
