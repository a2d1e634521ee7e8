/*
 * Runs a countdown overlay and reports its outcome through the callbacks handed to the service.
 * The service opens an overlay when none is running; each frame Update takes time off, grants the
 * reward at zero and refreshes ring and texts through ShowProgress. Two flags steer the rest:
 * granted_ stops the countdown and keeps the reward to one report, and closed_ lets the close
 * button and the object's destruction share the ending without doing it twice.
 */
#include "services/advert_overlay.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"
#include "services/overlay_ui.h"

namespace tarvolo {

namespace {

constexpr float kBackdropAlpha = 0.94f;
constexpr Color kRingBackColor{1, 1, 1, 0.15f};
constexpr Vector2 kScreenSize{640, 900};
constexpr Vector2 kRingSize{300, 300};

/// The term of `key` with its "{0}" filled in.
std::string TranslateWith(std::string_view key, const std::string& value) {
  // Only the first slot is filled, and a term without one comes back unchanged: "Reward in {0} s"
  // with 5 gives "Reward in 5 s".
  std::string term = GameMaster::TranslateLanguage(key);
  if (std::size_t slot = term.find("{0}"); slot != std::string::npos) term.replace(slot, 3, value);
  return term;
}

}  // namespace

const MethodTable& AdvertOverlay::Methods() {
  static const MethodTable table = MethodTable().Add("OnClickClose", &AdvertOverlay::OnClickClose);
  return table;
}

AdvertOverlay* AdvertOverlay::Open(Engine& engine, float videoSeconds, RewardedAdCallbacks callbacks) {
  auto* overlay = CreateOverlayCanvas(engine, "AdvertOverlay")->AddComponent<AdvertOverlay>();
  overlay->callbacks_ = std::move(callbacks);
  // Both times must be set before Build, which ends by showing them; a negative length counts as
  // 0.
  overlay->videoSeconds_ = std::max(0.0f, videoSeconds);
  overlay->secondsLeft_ = overlay->videoSeconds_;
  overlay->Build();
  GameMaster::PauseBackgroundSound();
  if (overlay->callbacks_.opened) overlay->callbacks_.opened();
  return overlay;
}

void AdvertOverlay::Build() {
  Engine& engine = this->engine();
  Transform& root = transform();
  Transform& video = AddBackdropAndCard(engine, root, kBackdropAlpha, kScreenSize)->transform();
  AddLabel(engine, "txtTitle", video, Placement::Centered({600, 80}, {0, 360}), GameMaster::TranslateLanguage("AD_TITLE"),
           44)
      ->bold = true;
  GameObject* ringBack = AddElement(engine, "RingBack", video, Placement::Centered(kRingSize, {0, 40}));
  AddImage(*ringBack, kRingBackColor, "UI/Circle")->raycastTarget = false;
  GameObject* ringFill = AddElement(engine, "Ring", video, Placement::Centered(kRingSize, {0, 40}));
  Image* ring = AddImage(*ringFill, kOverlayAccentColor, "UI/Circle");
  ring->raycastTarget = false;
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring_ = Handle<Image>(ring);
  countdown_ = Handle<Text>(AddLabel(engine, "txtCountdown", video, Placement::Centered(kRingSize, {0, 40}), "", 110));
  countdown_->bold = true;
  status_ = Handle<Text>(AddLabel(engine, "txtStatus", video, Placement::Centered({600, 120}, {0, -260}), "", 34));
  // The button keeps a handle, not the bare pointer, so a click that arrives after the overlay is
  // gone does nothing.
  AddCloseButton(engine, root, [self = Handle<AdvertOverlay>(this)] {
    if (AdvertOverlay* overlay = self.Get()) overlay->OnClickClose();
  });
  ShowProgress();
}

void AdvertOverlay::Update() {
  if (granted_ || closed_) return;
  secondsLeft_ = std::max(0.0f, secondsLeft_ - time().unscaledDeltaTime);
  if (secondsLeft_ <= 0) {
    // Set before the callback, where rewardGranted() then answers true, and before ShowProgress,
    // which picks its texts by it.
    granted_ = true;
    if (callbacks_.rewardGranted) callbacks_.rewardGranted();
  }
  ShowProgress();
}

// Texts change only when the whole seconds do, so a frame of the video allocates nothing.
void AdvertOverlay::ShowProgress() {
  // With 2 of 5 seconds left the ring is 0.4 full; a length of 0 gives 0 instead of a division by
  // zero.
  if (Image* ring = ring_.Get()) ring->SetFillAmount(videoSeconds_ > 0 ? secondsLeft_ / videoSeconds_ : 0);
  // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1, and 0 appears only when the time is
  // up.
  const int seconds = static_cast<int>(std::ceil(secondsLeft_));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Text* countdown = countdown_.Get()) countdown->text = granted_ ? "" : std::to_string(seconds);
  if (Text* status = status_.Get()) {
    status->text = granted_ ? GameMaster::TranslateLanguage("AD_REWARD_GRANTED")
                            : TranslateWith("AD_REWARD_IN", std::to_string(seconds));
  }
}

void AdvertOverlay::OnClickClose() {
  if (closed_) return;
  // Set first, so that OnDestroy finds the video closed and does not resume the background sound a
  // second time.
  closed_ = true;
  if (!granted_ && callbacks_.abandoned) callbacks_.abandoned();
  GameMaster::UnpauseBackgroundSound();
  engine().Destroy(&gameObject());
  if (callbacks_.closed) callbacks_.closed();
}

// A scene load took the overlay along: the video ends without a close, and pays nothing.
void AdvertOverlay::OnDestroy() {
  // No callback runs from here; a reward that was granted earlier has already been reported by
  // Update.
  if (closed_) return;
  closed_ = true;
  GameMaster::UnpauseBackgroundSound();
  spdlog::info("rewarded adverts: the video went with its scene before it was closed");
}

std::string OverlayRewardedAds::Initialize() {
  if (callbacks_.initialized) callbacks_.initialized();
  return videoReady_ ? "desktop adverts: a video is ready" : "desktop adverts: no video is ready (settings)";
}

bool OverlayRewardedAds::IsRewardedVideoReady() const {
  // The handle may still reach an overlay that was closed but is not gone yet, so closed() is
  // asked as well.
  const AdvertOverlay* overlay = playing_.Get();
  return videoReady_ && (!overlay || overlay->closed());
}

void OverlayRewardedAds::ShowRewardedVideo(std::string_view placement) {
  if (!IsRewardedVideoReady()) {
    if (callbacks_.notice) callbacks_.notice("no rewarded video ready at " + std::string(placement));
    return;
  }
  // The overlay gets its own copy of the callbacks: setting others during a video affects the next
  // one only.
  playing_ = Handle<AdvertOverlay>(AdvertOverlay::Open(engine_, videoSeconds_, callbacks_));
}

}  // namespace tarvolo
