/*
 * Checks the slot machine at two levels. The first tests call the free functions that roll an
 * outcome, override it, choose the prize and move the reels, with fixed random seeds and no scene.
 * The later ones drive SlotMachineController in the home scene: the profile is set through
 * GameMaster, InitStatus prepares the outcome, a click starts the spin, frames run until isSpin
 * falls, and OnClickClose ends it. The profile is shared state, so each test writes the spin
 * count, coins or last reward it depends on before InitStatus reads them.
 */
#include "home/slot_machine_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/text.h"
#include "engine/ui/button.h"
#include "home_fixture.h"

namespace tarvolo {
namespace {

// Ownership callback for a player who has none of the queue's prizes, so no entry is passed over
// as already owned.
bool NothingOwned(int) { return false; }

// The last two arguments of ApplySlotOverrides are the spins already made and the last queue
// reward paid. With both at zero the roll is ignored, which twenty different rolls show. The 1000
// coins would pay for a spin, yet the free button takes the place of the coin button.
TEST(SlotMachine, FirstSpinPaysTheSmallPrizeAsAFreeSpinEvenFromTheButton) {
  Random random(7);
  for (int roll = 0; roll < 20; ++roll) {
    EXPECT_EQ(ApplySlotOverrides(RollSlotOutcome(random, kSlotLoss), 0, 0), kSlotSmallCoins);
  }
  const SlotStartButtons buttons = ChooseSlotStartButtons(1, 0, 1000);
  EXPECT_TRUE(buttons.free);
  EXPECT_FALSE(buttons.coin);
  EXPECT_TRUE(buttons.ads);
}

// The count holds finished spins, so 5 means the sixth is being prepared. The forced item depends
// on the last reward still being 0: with 1 in its place the same loss stays a loss.
TEST(SlotMachine, SixthSpinPaysGun49WhenNoItemWasPaidYet) {
  const SlotPrize prize = ChooseSlotPrize(ApplySlotOverrides(kSlotLoss, 5, 0), 0, NothingOwned);
  EXPECT_EQ(prize.win, kSlotItem);
  EXPECT_EQ(prize.gunId, 49);
  EXPECT_EQ(prize.charId, 0);
  EXPECT_EQ(ApplySlotOverrides(kSlotLoss, 5, 1), kSlotLoss);
}

// The lambda reads the set by reference, so each insert changes what the next call sees. With 7
// owned the answer moves to 8, and so on to 103; once the five are owned the entry has nothing
// left and the win itself changes to large coins.
TEST(SlotMachine, QueueEntryTwoOffersOutfitsInOrderThenTurnsIntoCoins) {
  std::set<int> owned;
  for (int expected : {7, 8, 9, 10, 103}) {
    const SlotPrize prize = ChooseSlotPrize(kSlotItem, 1, [&](int id) { return owned.contains(id); });
    EXPECT_EQ(prize.win, kSlotItem);
    EXPECT_EQ(prize.charId, expected);
    owned.insert(expected);
  }
  const SlotPrize exhausted = ChooseSlotPrize(kSlotItem, 1, [&](int id) { return owned.contains(id); });
  EXPECT_EQ(exhausted.win, kSlotLargeCoins);
}

// Index 15 lies past the end of the queue. The item win is turned into large coins, while gunId is
// still filled in, with 60.
TEST(SlotMachine, UsedUpQueuePaysTheLargePrize) {
  const SlotPrize prize = ChooseSlotPrize(kSlotItem, 15, NothingOwned);
  EXPECT_EQ(prize.win, kSlotLargeCoins);
  EXPECT_EQ(prize.gunId, 60);
}

// Too few coins leave the coin button visible but not clickable, and the limit is inclusive: 49 is
// refused, 50 accepted. With the same three spins behind the player, a first argument of 2 gives a
// free spin where 1 gives a paid one.
TEST(SlotMachine, CoinSpinNeedsFiftyCoins) {
  const SlotStartButtons poor = ChooseSlotStartButtons(1, 3, 49);
  EXPECT_TRUE(poor.coin);
  EXPECT_FALSE(poor.coinClickable);
  EXPECT_FALSE(poor.free);
  EXPECT_TRUE(ChooseSlotStartButtons(1, 3, 50).coinClickable);
  EXPECT_TRUE(ChooseSlotStartButtons(2, 3, 50).free);
}

TEST(SlotMachine, OutcomeTableKeepsItsShares) {
  Random random(11);
  std::array<int, 4> counts{};
  constexpr int kRolls = 20000;
  // The outcome is used directly as an index, so the four outcome constants have to stay within 0
  // to 3.
  for (int roll = 0; roll < kRolls; ++roll) ++counts[RollSlotOutcome(random, kSlotItem)];
  // The two keeping values carry the previous outcome (an item here): 3 + 2 of 100.
  EXPECT_NEAR(counts[kSlotLoss] / double(kRolls), 0.75, 0.02);
  // For a share of 0.10 over 20000 rolls the standard deviation is about 0.002, so a tolerance of
  // 0.01 leaves room for nearly five of them. Fewer rolls would need wider limits.
  EXPECT_NEAR(counts[kSlotSmallCoins] / double(kRolls), 0.10, 0.01);
  EXPECT_NEAR(counts[kSlotLargeCoins] / double(kRolls), 0.10, 0.01);
  EXPECT_NEAR(counts[kSlotItem] / double(kRolls), 0.05, 0.01);
}

// Every reel comes to rest exactly on its stop distance while it still turns.
TEST(SlotMachine, ReelsStopOnTheirDistancesForEveryOutcome) {
  Random random(3);
  for (int win : {kSlotLoss, kSlotSmallCoins, kSlotLargeCoins, kSlotItem}) {
    for (int start = 0; start < 3; ++start) {
      std::array<SlotReel, 3> reels;
      const std::array<float, 3> stops = SlotStopDistances(win, random);
      for (std::size_t i = 0; i < reels.size(); ++i) {
        // Starts 0, 1 and 2 give 0, -80 and -160 for the first value and the same distance with a
        // plus sign for the second, so stopping is also tried from reels that have already moved.
        reels[i] = {-80.0f * start, 80.0f * start, stops[i], SlotMachineController::kReelSpeed};
      }
      // StepSlotReels returns true once the reels are done. The cap of 6000 frames, 100 s of reel
      // time, makes a reel that misses its stop fail the checks below instead of hanging the test.
      int frames = 0;
      while (!StepSlotReels(reels, 1.0f / 60) && frames < 6000) ++frames;
      for (const SlotReel& reel : reels) {
        EXPECT_FLOAT_EQ(reel.travelled, reel.stopAt);
        EXPECT_GT(reel.speed, 0);
        // The strip position has to stay within one range of 480 units, however far the reel has
        // travelled.
        EXPECT_GE(reel.y, -480);
        EXPECT_LE(reel.y, 0);
      }
    }
  }
}

TEST(SlotMachine, LossLinesNeverMatchAWinningLine) {
  Random random(5);
  // Holds one stop line for each winning outcome. The arrays are compared float by float without
  // tolerance, so a loss counts as a match when its three distances equal a winning line exactly.
  const std::set<std::array<float, 3>> wins = {SlotStopDistances(kSlotItem, random),
                                               SlotStopDistances(kSlotLargeCoins, random),
                                               SlotStopDistances(kSlotSmallCoins, random)};
  for (int draw = 0; draw < 200; ++draw) EXPECT_FALSE(wins.contains(SlotStopDistances(kSlotLoss, random)));
}

// Gives tests a controller on a bare object, enough for the rules and the payments. Tests that
// look at buttons, icons or symbols take the controller from the real panel instead.
class SlotMachineScene : public testing::HomeScene {
 protected:
  SlotMachineController& Machine() {
    // Created on first use, so that OpenHome can run before it. Later calls return the same
    // controller, which keeps the state of the last InitStatus.
    if (!machine_) machine_ = engine.CreateObject("SlotMachineUnderTest")->AddComponent<SlotMachineController>();
    return *machine_;
  }
  /// Spins and runs frames until the result has been on screen long enough to take.
  void SpinToResult() {
    // The frame limit ends a spin that does not stop. The assertion after it leaves just this
    // helper, not the test that called it.
    for (int frame = 0; frame < 1200 && Machine().isSpin; ++frame) engine.RunFrames(1);
    ASSERT_FALSE(Machine().isSpin);
    engine.RunFrames(150);
  }

 private:
  // Null until Machine() is first called. The component belongs to the object the engine created,
  // so nothing is deleted here.
  SlotMachineController* machine_ = nullptr;
};

// Starting from zero coins makes the final balance equal to the prize alone. The finished spin is
// also counted, and a waiting time above zero is set.
TEST_F(SlotMachineScene, FirstFreeSpinPays150Coins) {
  OpenHome();
  GameMaster::SetUserCoin(0);
  Machine().InitStatus(1);
  Machine().OnClickUseFreeCoin();
  SpinToResult();
  Machine().OnClickClose(false);
  engine.RunFrames(300);
  EXPECT_EQ(GameMaster::UserCoin(), kSlotSmallPrize);
  EXPECT_EQ(GameMaster::NumberSlotSpin(), 1);
  EXPECT_GT(GameMaster::TimeToPlaySlot(), 0);
}

// Being forced, the sixth spin offers gun 49 although it is already in the list. Winning it has to
// move the last reward from 0 to 1, or the queue would stay on this gun; the gun's own entry keeps
// the value 1.
TEST_F(SlotMachineScene, OwnedGunFromTheQueueStillCountsAsPaid) {
  OpenHome();
  GameMaster::SetNumberSlotSpin(5);
  GameMaster::SetLastSlotReward(0);
  GameMaster::AppendItemGunShop(49);
  Machine().InitStatus(1);
  ASSERT_EQ(Machine().rewardGunId, 49);
  Machine().OnClickStart();
  SpinToResult();
  Machine().OnClickClose(false);
  EXPECT_EQ(GameMaster::LastSlotReward(), 1);
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(49), 1);
}

// What the reels win is the player's when they stop, before the panel is closed: a game that
// ends on the win panel keeps it. Closing only shows it (and equips it when asked).
TEST_F(SlotMachineScene, ThePrizeIsThePlayersWhenTheReelsStop) {
  struct Case {
    int spinsBefore;
    bool equip;
  };
  OpenHome();
  // One controller serves the three passes, so each pass writes coins, spin count, last reward and
  // gun list anew. Zero earlier spins lead to coins, five to the queue's gun, closed once without
  // and once with equipping it.
  for (const Case& c : {Case{0, false}, Case{5, false}, Case{5, true}}) {
    SCOPED_TRACE(::testing::Message() << "spins before " << c.spinsBefore << ", equip " << c.equip);
    GameMaster::SetUserCoin(0);
    GameMaster::SetNumberSlotSpin(c.spinsBefore);
    GameMaster::SetLastSlotReward(0);
    GameMaster::ListUserItemGunShop() = IdMap{{9, 2}};  // the guns of the prize queue are not owned
    // The list was replaced through a reference, so it is saved explicitly; the check further down
    // reads the store, not the list in memory.
    GameMaster::SaveListUserItemGunShop();
    Machine().InitStatus(1);
    // InitStatus has already settled the prize, before a reel moves. The id is kept here for the
    // comparisons after the close.
    const int gun = Machine().rewardGunId;
    const bool item = Machine().win == kSlotItem;
    ASSERT_EQ(item, c.spinsBefore == 5);
    Machine().OnClickStart();
    SpinToResult();
    if (item) {
      const std::string stored = SignedPrefs::GetString(profile_keys::kListUserItemGunShop.key);
      // Commas on both sides make the search match a whole entry. A stored "9:2,49:1" becomes
      // ",9:2,49:1," and contains ",49:1,", whereas an entry such as 149:1 would not match. The
      // value 1 means owned but not equipped.
      EXPECT_NE(("," + stored + ",").find("," + std::to_string(gun) + ":1,"), std::string::npos)
          << "stored before the close: " << stored;
      EXPECT_EQ(SignedPrefs::GetInt(profile_keys::kLastSlotReward.key), 1);
    } else {
      EXPECT_EQ(SignedPrefs::GetInt(profile_keys::kUserCoin.key), kSlotSmallPrize) << "stored before the close";
    }
    Machine().OnClickClose(c.equip);
    engine.RunFrames(300);
    EXPECT_EQ(GameMaster::UserCoin(), item ? 0 : kSlotSmallPrize) << "nothing is paid twice";
    if (item) {
      // Closing with equip raises the gun's value from 1 to 2 and makes it the current gun;
      // closing without it leaves both as they were.
      EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(gun), c.equip ? 2 : 1);
      EXPECT_EQ(GameMaster::CurrGunId() == gun, c.equip);
      EXPECT_EQ(GameMaster::LastSlotReward(), 1);
    }
  }
}

// Three earlier spins rule out the free first spin. The second click works without another
// InitStatus, so the click checks the balance at that moment: 49 is left untouched, 50 goes down
// to 0.
TEST_F(SlotMachineScene, CoinSpinWith49CoinsDoesNothing) {
  OpenHome();
  GameMaster::SetNumberSlotSpin(3);
  GameMaster::SetUserCoin(49);
  Machine().InitStatus(1);
  Machine().OnClickUseCoin();
  EXPECT_FALSE(Machine().isSpin);
  EXPECT_EQ(GameMaster::UserCoin(), 49);
  GameMaster::SetUserCoin(50);
  Machine().OnClickUseCoin();
  EXPECT_TRUE(Machine().isSpin);
  EXPECT_EQ(GameMaster::UserCoin(), 0);
}

// A gun first, then an outfit: the line under the outfit's icon is the outfit's own.
TEST_F(SlotMachineScene, ASecondItemPrizeShowsItsOwnNameUnderItsIcon) {
  OpenHome();
  GameMaster::SetNumberSlotSpin(5);
  GameMaster::SetLastSlotReward(0);
  GameMaster::SetUserCoin(100000);
  const std::string card = "PanelSlotMachine/Card/";
  const std::string prize = "PanelSlotMachine/PanelWinReward/Card/";
  Tap("PanelMain/HomeButtons/btnLuckySlot");
  // The panel's own controller is needed here, because the test reads the icons and the text on
  // the win panel.
  auto& machine = *Ui("PanelSlotMachine")->GetComponent<SlotMachineController>();
  ASSERT_EQ(machine.rewardGunId, 49);
  Tap(card + "btnStartCoin");
  // Waits for the win panel's close button instead of for isSpin, since the next step taps that
  // button.
  for (int frame = 0; frame < 1200 && !Shown(prize + "btnCloseItem"); ++frame) engine.RunFrames(1);
  ASSERT_TRUE(Shown(prize + "btnCloseItem"));
  EXPECT_EQ(Ui(prize + "winGunName")->GetComponent<Text>()->text, GameMaster::GetGunItemInfo(49).name);
  Tap(prize + "btnCloseItem");

  // The outfit of the queue's next entry comes up as an item prize in a few preparations.
  for (int tries = 0; tries < 2000 && machine.win != kSlotItem; ++tries) {
    // Closing and reopening prepares a new outcome without paying for a spin. At least 3 rolls in
    // 100 are an item, so 2000 tries that all fail are practically impossible.
    Tap(card + "btnCancel");
    Tap("PanelMain/HomeButtons/btnLuckySlot");
  }
  ASSERT_EQ(machine.win, kSlotItem);
  ASSERT_EQ(machine.rewardCharId, 7);
  Tap(card + "btnStartCoin");
  for (int frame = 0; frame < 1200 && !Shown(prize + "btnCloseItem"); ++frame) engine.RunFrames(1);
  ASSERT_TRUE(Shown(prize + "winCharIcon"));
  // Both kinds of prize write to the same winGunName text, so a second win has to replace the
  // gun's name as well as swap the icons.
  EXPECT_FALSE(Shown(prize + "winGunIcon"));
  EXPECT_EQ(Ui(prize + "winGunName")->GetComponent<Text>()->text, GameMaster::TranslateLanguage("HOME_NEW_OUTFIT"));
}

// While the reels turn the buttons keep their places, dimmed and deaf to taps; the next spin's
// buttons answer again.
TEST_F(SlotMachineScene, TheStartButtonsStayInPlaceButIgnoreTapsWhileTheReelsTurn) {
  OpenHome();
  GameMaster::SetNumberSlotSpin(3);
  GameMaster::SetUserCoin(200);
  GameObject* panel = Ui("PanelSlotMachine");
  ASSERT_NE(panel, nullptr) << "the home screen's slot machine";
  auto* machine = panel->GetComponent<SlotMachineController>();
  panel->SetActive(true);
  machine->InitStatus(1);
  Tap("PanelSlotMachine/Card/btnStartCoin");
  ASSERT_TRUE(machine->isSpin);
  // One coin spin costs 50, so 200 becomes 150. A tap accepted during the spin would show up below
  // as 100.
  ASSERT_EQ(GameMaster::UserCoin(), 150);

  const char* buttons[] = {"PanelSlotMachine/Card/btnStartCoin", "PanelSlotMachine/Card/btnStartAds",
                           "PanelSlotMachine/Card/btnCancel"};
  for (const char* button : buttons) {
    EXPECT_TRUE(Shown(button)) << button;
    EXPECT_FALSE(Ui(button)->GetComponent<Button>()->interactable) << button;
  }
  Tap("PanelSlotMachine/Card/btnStartCoin");
  EXPECT_EQ(GameMaster::UserCoin(), 150) << "a tap during the spin neither pays nor spins";
  Tap("PanelSlotMachine/Card/btnCancel");
  EXPECT_TRUE(panel->activeSelf()) << "the panel cannot be closed while the reels turn";

  for (int frame = 0; frame < 1200 && machine->isSpin; ++frame) engine.RunFrames(1);
  // The buttons come back with the preparation of the next spin, so InitStatus is called before
  // they are checked.
  machine->InitStatus(1);
  for (const char* button : buttons) EXPECT_TRUE(Ui(button)->GetComponent<Button>()->interactable) << button;
}

// Vertical centre on screen, which lets a symbol and the pay line be compared although they have
// different parents.
float ScreenY(GameObject* object) { return object->GetComponent<RectTransform>()->screenRect().center().y; }

// The panel's reel art: every winning line puts its three symbols on the pay line.
TEST_F(SlotMachineScene, WinningSymbolsRestOnThePayLine) {
  struct Case {
    int numberSlotSpin;
    int win;
  };
  // The outcome is steered through the spin count: 0 forces small coins and 5 with no reward paid
  // forces the item, so the expected win does not depend on the roll.
  for (const Case& c : {Case{0, kSlotSmallCoins}, Case{5, kSlotItem}}) {
    OpenHome();
    GameMaster::SetNumberSlotSpin(c.numberSlotSpin);
    GameMaster::SetLastSlotReward(0);
    GameObject* panel = engine.Instantiate("Panels/SlotMachine", &level()->MainCanvas.Get()->transform());
    ASSERT_NE(panel, nullptr);
    auto* machine = panel->GetComponent<SlotMachineController>();
    machine->InitStatus(1);
    panel->SetActive(true);
    ASSERT_EQ(machine->win, c.win);
    machine->OnClickStart();
    for (int frame = 0; frame < 1200 && machine->isSpin; ++frame) engine.RunFrames(1);
    const float payLine = ScreenY(Ui("PanelSlotMachine/Card/Window/PayLine"));
    for (const Handle<GameObject>& symbol : machine->winningSymbols) {
      // The handle is checked first, because the next line dereferences it.
      ASSERT_NE(symbol.Get(), nullptr);
      EXPECT_NEAR(ScreenY(symbol.Get()), payLine, 1.0f) << symbol.Get()->name();
    }
  }
}

}  // namespace
}  // namespace tarvolo
