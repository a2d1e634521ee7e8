/*
 * Decides each spin before the reels turn, then moves them to stops that match the decision.
 * InitStatus rolls the outcome, applies the overrides, picks the prize and fills the reels and the
 * win panel. A start button takes its payment and calls OnClickStart, which sets the stops; Update
 * steps the reels until FinishSpin counts the spin and credits the prize. A win then leads through
 * ShowWinPanel and OnClickClose to ResetSlot, a loss to ResetSlot directly, which prepares the
 * next spin. The member win links these steps and must not change between them.
 */
#include "home/slot_machine_controller.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "home/item_cells.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// One turn is six symbols of 80, or two strips of 240; after that the reel looks the same again.
constexpr float kTurn = 480;
constexpr float kSymbol = 80;
constexpr float kStripHeight = 240;
constexpr float kSlowdownAfter = 1000;
// Speed lost per second by each reel; the later reels lose less, as they have further to go.
constexpr std::array<float, 3> kSlowdown = {200, 180, 160};
constexpr std::array<float, 3> kWrapAt = {-240, -240, -260};
constexpr float kSwingSpeed = 360;
constexpr float kSwingLimit = 10;
constexpr float kResultDelay = 2;
/// The line under an outfit prize, in the player's language.
constexpr const char* kNewOutfitKey = "HOME_NEW_OUTFIT";
constexpr float kCoinResetDelay = 1.5f;

// Distances counted from y = 0, all whole multiples of kSymbol so that a reel rests on a symbol.
// 4960 is ten turns and 160, which leaves the reel at y = -160.
constexpr std::array<float, 3> kItemStops = {4960, 5760, 6720};
constexpr std::array<float, 3> kLargeCoinStops = {4800, 5840, 6880};
constexpr std::array<float, 3> kSmallCoinStops = {4880, 5920, 6800};
// Each of these is also the first stop of a win: 4800 of the large coins, 4880 of the small, 4960
// of the item. No pair in the matching row of kLossStops may complete that win, or a loss would
// look like a prize.
constexpr std::array<float, 3> kFirstReelLossStops = {4800, 4880, 4960};
// The other two reels of a loss, by the first reel's choice and a second draw.
constexpr std::array<std::array<std::array<float, 2>, 3>, 3> kLossStops = {{
    {{{5760, 6720}, {5920, 6880}, {5760, 6800}}},
    {{{5840, 6800}, {5760, 6720}, {5840, 6880}}},
    {{{5920, 6800}, {5840, 6800}, {5840, 6880}}},
}};

void SetClickable(const Handle<Button>& button, bool clickable) {
  if (Button* target = button.Get()) target->interactable = clickable;
}

void ShowIcon(const Handle<Image>& image, const std::string& sprite) {
  if (Image* target = image.Get()) {
    target->sprite = sprite;
    target->gameObject().SetActive(true);
  }
}

void PlaceStrip(const std::vector<Handle<RectTransform>>& strips, std::size_t reel, float y) {
  if (reel >= strips.size()) return;
  if (RectTransform* strip = strips[reel].Get()) strip->anchoredPosition = {0, y};
}

Handle<GameObject> ObjectOf(const Handle<Image>& image) {
  Image* target = image.Get();
  return target ? Handle<GameObject>(&target->gameObject()) : Handle<GameObject>();
}

// An index past the list gives an empty handle, which Swing passes over.
template <class T>
Handle<GameObject> PickSymbol(const std::vector<Handle<T>>& list, std::size_t index) {
  if (index >= list.size()) return {};
  if constexpr (std::is_same_v<T, GameObject>) return list[index];
  else return ObjectOf(list[index]);
}

}  // namespace

// Of the 100 equally likely values, 75 lose, 10 pay small coins, 10 large coins and 3 an item. The
// 2 that are never drawn keep the previous outcome.
int RollSlotOutcome(Random& random, int previousWin) {
  // 98 distinct values are drawn; the order they come in says what each one pays.
  std::array<int, 100> values{};
  std::iota(values.begin(), values.end(), 0);
  std::array<int, 100> outcome{};
  outcome.fill(previousWin);
  for (int drawn = 0; drawn < 98; ++drawn) {
    // Swapping with a place from drawn onwards keeps the values already drawn out of reach, so
    // none comes up twice.
    std::swap(values[drawn], values[random.Range(drawn, 100)]);
    outcome[values[drawn]] = drawn < 75 ? kSlotLoss : drawn < 85 ? kSlotSmallCoins : drawn < 95 ? kSlotLargeCoins : kSlotItem;
  }
  return outcome[random.Range(0, 100)];
}

// The counts are those before the coming spin: the first spin pays small coins, and the sixth pays
// an item if no item has been won yet. Both rules overrule the roll.
int ApplySlotOverrides(int win, int numberSlotSpin, int lastSlotReward) {
  if (numberSlotSpin == 0) return kSlotSmallCoins;
  if (numberSlotSpin == 5 && lastSlotReward == 0) return kSlotItem;
  return win;
}

// lastSlotReward counts the items won so far and is the place in the queue, so it must not be
// negative. A positive entry is a gun id; any other entry means the first outfit not yet owned. An
// id is chosen even when win is not an item, because the reels need a picture for their item
// symbols.
SlotPrize ChooseSlotPrize(int win, int lastSlotReward, const std::function<bool(int)>& charOwned) {
  SlotPrize prize{win};
  const int lastIndex = static_cast<int>(kSlotRewardQueue.size()) - 1;
  // Once the queue is used up an item win becomes large coins, and its last entry goes on serving
  // as the picture.
  if (lastSlotReward > lastIndex && prize.win == kSlotItem) prize.win = kSlotLargeCoins;
  const int entry = kSlotRewardQueue[std::min(lastSlotReward, lastIndex)];
  if (entry > 0) {
    prize.gunId = entry;
    return prize;
  }
  const auto notOwned = std::find_if_not(kSlotCharRewards.begin(), kSlotCharRewards.end(), charOwned);
  if (notOwned == kSlotCharRewards.end()) {
    // With every outfit owned, the last one is only a picture and the win turns into coins.
    prize.charId = kSlotCharRewards.back();
    if (prize.win == kSlotItem) prize.win = kSlotLargeCoins;
  } else {
    prize.charId = *notOwned;
  }
  return prize;
}

// Type 2, or a player who has not spun yet, gets the free button. Otherwise the coin button is
// shown, clickable only with enough coins for a spin.
SlotStartButtons ChooseSlotStartButtons(int type, int numberSlotSpin, int userCoin) {
  if (type != 2 && numberSlotSpin != 0) return {false, true, userCoin >= kSlotSpinCoins, true};
  return {true, false, false, true};
}

// A win has one fixed set of stops. A loss takes one of three first stops and one of three pairs
// that go with it, giving nine combinations.
std::array<float, 3> SlotStopDistances(int win, Random& random) {
  switch (win) {
    case kSlotItem:
      return kItemStops;
    case kSlotLargeCoins:
      return kLargeCoinStops;
    case kSlotSmallCoins:
      return kSmallCoinStops;
    default: {
      const int first = random.Range(0, 3);
      const int others = random.Range(0, 3);
      const auto& rest = kLossStops[first][others];
      return {kFirstReelLossStops[first], rest[0], rest[1]};
    }
  }
}

// Returns true on the call after the last reel has arrived, since the check comes before the
// movement. travelled only grows and is compared with stopAt, while y wraps round for drawing.
bool StepSlotReels(std::array<SlotReel, 3>& reels, float dt) {
  // The first reel's distance starts the slowdown for all three. The starting speed and the rates
  // must be tuned together: a speed that fell to zero before stopAt would leave the reel short of
  // it and the spin without an end.
  if (reels[0].travelled > kSlowdownAfter) {
    for (std::size_t i = 0; i < reels.size(); ++i) reels[i].speed -= kSlowdown[i] * dt;
  }
  const bool allStopped =
      std::all_of(reels.begin(), reels.end(), [](const SlotReel& reel) { return reel.travelled >= reel.stopAt; });
  if (allStopped) return true;
  for (SlotReel& reel : reels) {
    // A reel that has arrived goes on losing speed while the others turn; without this test a
    // negative speed would move it backwards off its symbol.
    if (reel.travelled >= reel.stopAt) continue;
    // The last step is cut to land exactly on the stop: at 4790 of 4800 with a step of 16, the
    // reel moves 10.
    const float move = std::min(reel.speed * dt, reel.stopAt - reel.travelled);
    reel.y -= move;
    reel.travelled += move;
    // For example -486 becomes -6, the same picture one turn on.
    if (reel.y < -kTurn) reel.y += kTurn;
  }
  return false;
}

// Puts the first strip back above the second once it has moved down far enough. At y = -240 the
// first reel's strip jumps to 240 while the second strip is at 0; the third reel waits until -260
// and jumps to 220.
float SlotFirstStripY(int reelIndex, float y) { return y <= kWrapAt[reelIndex] ? y + kTurn : y; }

// ---------------------------------------------------------------------------------------

const MethodTable& SlotMachineController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("InitStatus", &SlotMachineController::InitStatus)
                                       .Add("OnClickUseFreeCoin", &SlotMachineController::OnClickUseFreeCoin)
                                       .Add("OnClickUseCoin", &SlotMachineController::OnClickUseCoin)
                                       .Add("OnClickWatchAds", &SlotMachineController::OnClickWatchAds)
                                       .Add("OnClickStart", &SlotMachineController::OnClickStart)
                                       .Add("OnClickQuit", &SlotMachineController::OnClickQuit)
                                       .Add("OnClickClose", &SlotMachineController::OnClickClose)
                                       .Add("OnClickCloseWhenFall", &SlotMachineController::OnClickCloseWhenFall)
                                       .Add("ShowWinPanel", &SlotMachineController::ShowWinPanel)
                                       .Add("ResetSlot", &SlotMachineController::ResetSlot);
  return table;
}

// Prepares one complete spin, so the outcome is fixed before a start button is pressed.
// ShowStartButtons clears the reward ids and therefore has to run before the prize is stored.
void SlotMachineController::InitStatus(int type) {
  if (GameController* level = GameController::staticScript()) level->HoldPause(gameObject());
  isSpin = false;
  ShowStartButtons(type);
  PlaceReelsAtRest();
  // The win passed to the roll is the last spin's, which the two values left undrawn repeat.
  win = ApplySlotOverrides(RollSlotOutcome(random(), win), GameMaster::NumberSlotSpin(), GameMaster::LastSlotReward());
  const SlotPrize prize =
      ChooseSlotPrize(win, GameMaster::LastSlotReward(), [](int charId) { return GameMaster::CheckCharHave(charId); });
  win = prize.win;
  rewardGunId = prize.gunId;
  rewardCharId = prize.charId;
  ShowPrizeSymbols();
  FillWinPanel();
}

void SlotMachineController::ShowStartButtons(int type) {
  const SlotStartButtons buttons = ChooseSlotStartButtons(type, GameMaster::NumberSlotSpin(), GameMaster::UserCoin());
  SetShown(btnStartFree, buttons.free);
  SetShown(btnStartCoin, buttons.coin);
  SetClickable(btnStartCoin, buttons.coinClickable);
  SetClickable(btnStartFree, true);
  SetShown(btnStartAds, buttons.ads);
  SetClickable(btnStartAds, true);
  SetShown(btnClose, false);
  SetShown(PanelWinReward, false);
  SetShown(btnCancel, true);
  SetClickable(btnCancel, true);
  rewardGunId = 0;
  rewardCharId = 0;
}

// Each reel starts at 0, -80 or -160. Counting that offset as already travelled makes the stops
// independent of the start: from -160 a stop at 4960 means moving 4800, exactly ten turns, and the
// reel ends at -160 as it would from 0.
void SlotMachineController::PlaceReelsAtRest() {
  for (SlotReel& reel : reels) {
    reel.y = -kSymbol * static_cast<float>(random().Range(0, 3));
    reel.travelled = -reel.y;
  }
  for (std::size_t i = 0; i < reels.size(); ++i) PlaceStrip(secondStrips, i, reels[i].y + kStripHeight);
  for (std::size_t i = 0; i < reels.size(); ++i) PlaceStrip(firstStrips, i, reels[i].y);
}

// Runs for losing spins too, so the possible prize is seen passing on the reels.
void SlotMachineController::ShowPrizeSymbols() {
  const bool gun = rewardGunId > 0;
  const std::string icon = gun ? GunIconPath(rewardGunId) : CharIconPath(rewardCharId);
  for (const auto& symbol : gun ? ListGun : ListChar) ShowIcon(symbol, icon);
  for (const auto& symbol : gun ? ListChar : ListGun) SetShown(symbol, false);
}

// Filled before the spin, while the panel is still hidden; ShowWinPanel only has to reveal it and
// choose its buttons.
void SlotMachineController::FillWinPanel() {
  SetShown(win30Coin, win == kSlotSmallCoins);
  SetShown(win45Coin, win == kSlotLargeCoins);
  if (win != kSlotItem) {
    SetShown(winGunIcon, false);
    SetShown(winCharIcon, false);
    return;
  }
  if (rewardGunId > 0) {
    SetText(winGunName, GameMaster::GetGunItemInfo(rewardGunId).name);
    ShowIcon(winGunIcon, GunIconPath(rewardGunId));
    SetShown(winCharIcon, false);
  } else {
    // Outfits have no names; the line under the icon must not keep an earlier gun's.
    SetText(winGunName, GameMaster::TranslateLanguage(kNewOutfitKey));
    ShowIcon(winCharIcon, CharIconPath(rewardCharId));
    SetShown(winGunIcon, false);
  }
}

void SlotMachineController::OnClickUseFreeCoin() {
  GameMaster::SetTimeToPlaySlot(GameMaster::CurrentTimeSeconds() + kSlotFreeSpinWaitSeconds);
  OnClickStart();
}

void SlotMachineController::OnClickUseCoin() {
  // The button's state dates from InitStatus, so the balance is checked again before coins are
  // taken.
  if (GameMaster::UserCoin() < kSlotSpinCoins) return;
  GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), -kSlotSpinCoins));
  if (HomeController* home = HomeController::staticScript()) home->UpdateUserCoin();
  OnClickStart();
}

void SlotMachineController::OnClickWatchAds() {
  if (GameController* level = GameController::staticScript()) level->OnClickWatchAdsInSlot();
}

// Relies on InitStatus having set win and the prize. Speed is set anew each time because the last
// spin's slowdown has used it up.
void SlotMachineController::OnClickStart() {
  if (AudioSource* source = aud.Get(); source && GameMaster::SettingSoundsOnOff() == 1) source->Play();
  GameMaster::PauseBackgroundSound();
  const std::array<float, 3> stops = SlotStopDistances(win, random());
  for (std::size_t i = 0; i < reels.size(); ++i) {
    reels[i].stopAt = stops[i];
    reels[i].speed = kReelSpeed;
  }
  ChooseWinningSymbols();
  isSpin = true;
  // The buttons stay in their places, dimmed, so that the panel keeps its look while the
  // reels turn.
  for (const Handle<Button>* button : {&btnStartCoin, &btnStartFree, &btnStartAds, &btnCancel}) SetClickable(*button, false);
}

// These places in the lists belong to the fixed stops of each win; whoever changes the stops must
// change them too, or the wrong symbols will swing. A loss clears the handles of an earlier win.
void SlotMachineController::ChooseWinningSymbols() {
  switch (win) {
    case kSlotItem: {
      const auto& list = rewardGunId > 0 ? ListGun : ListChar;
      winningSymbols = {PickSymbol(list, 1), PickSymbol(list, 2), PickSymbol(list, 4)};
      break;
    }
    case kSlotLargeCoins:
      winningSymbols = {PickSymbol(listCoin15, 0), PickSymbol(listCoin15, 2), PickSymbol(listCoin15, 5)};
      break;
    case kSlotSmallCoins:
      winningSymbols = {PickSymbol(listCoin10, 0), PickSymbol(listCoin10, 3), PickSymbol(listCoin10, 4)};
      break;
    default:
      winningSymbols = {};
  }
}

void SlotMachineController::Update() {
  if (!isSpin) return;
  const bool stopped = StepSlotReels(reels, time().smoothDeltaTime);
  // Strips are placed before the spin is finished, so the resting position is on screen when the
  // result is announced.
  PlaceStrips();
  if (stopped) FinishSpin();
}

void SlotMachineController::PlaceStrips() {
  for (std::size_t i = 0; i < reels.size(); ++i) {
    PlaceStrip(firstStrips, i, SlotFirstStripY(static_cast<int>(i), reels[i].y));
    PlaceStrip(secondStrips, i, reels[i].y + kStripHeight);
  }
}

void SlotMachineController::FinishSpin() {
  // Cleared first, so the prize is credited once per spin.
  isSpin = false;
  {
    // The spin counts and its prize is the player's at once, together: a game that ends
    // before the win panel closes keeps both.
    const SignedPrefs::Batch batch;
    // Losses count as well, which is what brings ApplySlotOverrides to its sixth spin.
    GameMaster::SetNumberSlotSpin(Mathf::SaturatingAdd(GameMaster::NumberSlotSpin(), 1));
    CreditPrize();
  }
  if (AudioSource* source = aud.Get()) source->Stop();
  GameController* level = GameController::staticScript();
  if (win != kSlotLoss) {
    swingAngle_ = 0;
    swingDirection_ = 1;
    swingLeft_ = kSwingSeconds;
    if (level) level->PlaySoundVictoryLevel();
    // The two seconds leave time to see the reels at rest, and the swinging symbols after a win.
    Invoke("ShowWinPanel", kResultDelay);
  } else {
    if (level) level->PlaySoundSlotLose();
    Invoke("ResetSlot", kResultDelay);
  }
}

// The swing runs once per frame after the frame's updates, as an end-of-frame routine would.
void SlotMachineController::LateUpdate() {
  if (swingLeft_ > 0) Swing(time().deltaTime);
}

// With frames of 0.02 s a step is 7.2 degrees: 0, 7.2, then 14.4 cut to 10, and back to 2.8.
void SlotMachineController::Swing(float dt) {
  swingLeft_ -= dt;
  swingAngle_ += swingDirection_ * kSwingSpeed * dt;
  if (std::abs(swingAngle_) >= kSwingLimit) {
    // On the limit, the next step leads inside. An angle left beyond it could still be outside
    // after a shorter frame and turn the direction round again.
    swingAngle_ = std::clamp(swingAngle_, -kSwingLimit, kSwingLimit);
    swingDirection_ = -swingDirection_;
  }
  for (const auto& symbol : winningSymbols) {
    if (GameObject* object = symbol.Get()) object->transform().SetLocalEulerAngles({0, 0, swingAngle_});
  }
}

void SlotMachineController::ShowWinPanel() {
  // Ends the swing, even if some of its time is left.
  swingLeft_ = 0;
  if (GameController* level = GameController::staticScript()) level->PlaySoundHitCoin();
  SetShown(PanelWinReward, true);
  const bool coins = win == kSlotSmallCoins || win == kSlotLargeCoins;
  SetShown(btnCloseCoin, coins);
  SetShown(btnCloseItem, !coins);
  SetShown(btnEquipItem, !coins);
}

// Called from FinishSpin inside its batch. Coins leave the reward queue where it is; only an item
// moves it on.
void SlotMachineController::CreditPrize() {
  if (win == kSlotLargeCoins || win == kSlotSmallCoins) {
    GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), PrizeCoins()));
    return;
  }
  if (win != kSlotItem || (rewardGunId <= 0 && rewardCharId <= 0)) return;
  if (HomeController* home = HomeController::staticScript()) {
    if (rewardGunId > 0) home->UnlockNewGun(rewardGunId, false);
    else home->UnlockNewCharacter(rewardCharId, false);
  } else if (rewardGunId > 0) {
    GameMaster::AppendItemGunShop(rewardGunId);
  } else {
    GameMaster::AppendItemCharShop(rewardCharId);
  }
  // Moves the queue to its next entry, which the next InitStatus reads.
  GameMaster::SetLastSlotReward(Mathf::SaturatingAdd(GameMaster::LastSlotReward(), 1));
}

// Gives the small prize for anything but large coins, so it is meaningful only after a coin win.
int SlotMachineController::PrizeCoins() const { return win == kSlotLargeCoins ? kSlotLargePrize : kSlotSmallPrize; }

// The prize was credited when the reels stopped; closing shows it arrive (and equips it).
void SlotMachineController::OnClickClose(bool equip) {
  GameMaster::UnpauseBackgroundSound();
  GameController* level = GameController::staticScript();
  SetShown(PanelWinReward, false);
  switch (win) {
    case kSlotItem:
      if (HomeController* home = HomeController::staticScript(); home && (rewardGunId > 0 || rewardCharId > 0)) {
        // An item is equipped only on request; it is already owned either way.
        if (equip && rewardGunId > 0) home->EquipNewGun(rewardGunId);
        else if (equip) home->EquipNewChar(rewardCharId);
        home->UpdateUIShop();
      }
      ResetSlot();
      return;
    case kSlotLargeCoins:
    case kSlotSmallCoins:
      if (level) level->AnimateCreditedCoins(PrizeCoins(), 3);
      // The next spin is prepared after a delay, so that the coin animation can be seen first; an
      // item win resets at once.
      Invoke("ResetSlot", kCoinResetDelay);
      return;
    default:
      return;
  }
}

void SlotMachineController::ResetSlot() {
  SetShown(btnCancel, true);
  SetShown(btnStartCoin, true);
  SetShown(btnStartAds, true);
  // Type 1 with a spin already counted brings the coin and advert buttons. The call also rolls the
  // next outcome.
  InitStatus(1);
}

// Undoes what opening and spinning did: the background sound paused by OnClickStart and the pause
// InitStatus took for this same object.
void SlotMachineController::ClosePanel() {
  GameMaster::UnpauseBackgroundSound();
  if (GameController* level = GameController::staticScript()) level->ReleasePause(gameObject());
  gameObject().SetActive(false);
}

void SlotMachineController::OnClickQuit() { ClosePanel(); }

void SlotMachineController::OnClickCloseWhenFall() { ClosePanel(); }

}  // namespace tarvolo
