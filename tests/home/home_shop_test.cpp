// The armory and the wardrobe: buying, the level lock, advert unlocks, previews and the
// reward panels' unlock call; and a whole round from the home screen into a level.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "profile/catalogue.h"
#include "home/item_cells.h"
#include "home_fixture.h"
#include "level/player_controller.h"

namespace tarvolo::testing {
namespace {

// Reaches shop cells by item id and their buttons by path within the cell. Each action is a real
// tap at the element's place on the screen, so the shop view must be open, the camera move
// finished and the cell scrolled into view first.
class Shop : public HomeScene {
 protected:
  /// Cells share their template's name, so taps go by the cell object itself.
  GameObject* Cell(const char* panel, const char* list, int id) const {
    GameObject* container = Ui(std::string(panel) + "/Card/" + list);
    if (!container) return nullptr;
    for (const Transform* child : container->transform().children()) {
      auto* cell = child->gameObject().GetComponent<ItemCell>();
      if (cell && cell->itemId == id) return &child->gameObject();
    }
    return nullptr;
  }

  // Queues the press and release together and runs two frames. A hidden target fails here, with
  // its name, instead of as a puzzling missing effect later.
  void TapObject(GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name() << " is hidden";
    const Vector2 at = object->GetComponent<RectTransform>()->screenRect().center();
    engine.input().QueuePress(at);
    engine.input().QueueRelease(at);
    engine.RunFrames(2);
  }

  // Accepts a null cell and passes the null on, so a failed Cell lookup ends in a failed
  // expectation and not in a crash.
  static GameObject* Part(GameObject* cell, std::string_view path) {
    Transform* found = cell ? cell->transform().Find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
  }
  static bool PartShown(GameObject* cell, std::string_view path) {
    GameObject* part = Part(cell, path);
    return part && part->activeInHierarchy();
  }

  void OpenArmory() {
    Tap("PanelMain/HomeButtons/btnArmory");
    // The panel is shown only once the camera has arrived, so the move has to finish before the
    // check and before any tap on a cell.
    FinishCameraMove();
    ASSERT_TRUE(Shown("HomeArmory"));
  }

  /// Moves the armory's coin-gun list down until the cell of gun `id` is in view.
  GameObject* ScrollToGun(int id) {
    GameObject* cell = Cell("HomeArmory", "ListGunItems", id);
    // A cell out of view is inactive. The loop ends when the cell appears or when the down button
    // disappears at the end of the list, so it needs no row limit.
    for (int row = 0; cell && !cell->activeSelf() && Shown("HomeArmory/Card/btnScrollDown"); ++row) {
      Tap("HomeArmory/Card/btnScrollDown");
    }
    return cell;
  }

  // Needs enough coins for the gun. Otherwise the not-enough-coins panel opens instead and the
  // check in the middle fails.
  void BuyGun(int id) {
    TapObject(Part(Cell("HomeArmory", "ListGunItems", id), "btnBuy"));
    ASSERT_TRUE(Shown("HomePopups/PanelConfirmBuyItem"));
    Tap("HomePopups/PanelConfirmBuyItem/Card/btnBuy");
  }
};

TEST_F(Shop, TheCameraMovesIntoTheArmoryViewAndBackWithTheCharacterScaled) {
  OpenHome();
  Transform& camera = level()->mainCam.Get()->transform();
  const Vector3 homePosition = camera.position();
  const Vector3 homeAngles = camera.eulerAngles();
  OpenArmory();
  EXPECT_LT((camera.position() - home()->targetCamPosGun).magnitude(), 1e-4f);
  // Compares the directions the camera faces, not Euler angles, because one rotation can be
  // written with different angles, such as -10 and 350 degrees.
  EXPECT_LT((camera.rotation() * Vector3::forward() - Quaternion::Euler(home()->targetCamRotGun) * Vector3::forward()).magnitude(), 1e-4f);
  EXPECT_FLOAT_EQ(level()->mainPlayer.Get()->transform().localScale().y, HomeController::kShopCharacterScale);
  // The shop view swaps the level's map for the character's stand. Closing it has to swap them
  // back, as checked below.
  EXPECT_FALSE(level()->GetCurrMap()->activeSelf());
  EXPECT_TRUE(home()->PlayerBase.Get()->activeSelf());
  EXPECT_FALSE(Shown("PanelMain"));

  Tap("HomeArmory/btnClose");
  FinishCameraMove();
  engine.RunFrames(1);
  EXPECT_LT((camera.position() - homePosition).magnitude(), 1e-3f);
  EXPECT_LT((camera.rotation() * Vector3::forward() - Quaternion::Euler(homeAngles) * Vector3::forward()).magnitude(), 1e-4f);
  EXPECT_FLOAT_EQ(level()->mainPlayer.Get()->transform().localScale().y, 1);
  EXPECT_TRUE(level()->GetCurrMap()->activeSelf());
  EXPECT_FALSE(home()->PlayerBase.Get()->activeSelf());
  EXPECT_TRUE(Shown("PanelMain"));
}

TEST_F(Shop, OnATallScreenTheShopViewsSitLower) {
  // 360 by 800 is narrower than the fixture's 450 by 800, a ratio of 0.45 against 0.5625. The size
  // is set before the scene opens, so the new controller starts with it.
  engine.SetScreenSize(Vector2(360, 800));
  OpenHome();
  EXPECT_EQ(home()->targetCamPos, Vector3(3.94f, -5.42f, -14.26f));
  EXPECT_EQ(home()->targetCamPosGun, Vector3(13.05f, -2.8f, -28.48f));
}

TEST_F(Shop, BuyingA1000CoinGunWithExactly1000CoinsEquipsItAndLeavesNothing) {
  OpenHome();
  // Exactly the price, the boundary case: a purchase that required more than the price would be
  // refused.
  GameMaster::SetUserCoin(1000);
  OpenArmory();
  BuyGun(1);
  EXPECT_EQ(GameMaster::UserCoin(), 0);
  // In the owned lists 1 means owned and 2 means in use. Buying moves the 2 to the new gun and
  // puts the old one back to 1.
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(1), 2);
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(kStartingGunId), 1);
  EXPECT_EQ(GameMaster::CurrGunId(), 1);
  EXPECT_FALSE(Shown("HomePopups/PanelConfirmBuyItem"));
  EXPECT_TRUE(HasEvent("Buy_item_gun_1"));
  EXPECT_TRUE(PartShown(Cell("HomeArmory", "ListGunItems", 1), "txtUsing"));

  // The next purchase leaves the first gun with its use button again.
  GameMaster::SetUserCoin(1000);
  // This also spends all 1000 coins, so the player has none when trying gun 28 and ends with
  // exactly the advert's 50.
  BuyGun(10);
  EXPECT_TRUE(PartShown(Cell("HomeArmory", "ListGunItems", 1), "btnUse"));
  EXPECT_TRUE(PartShown(Cell("HomeArmory", "ListGunItems", 10), "txtUsing"));

  // Without the coins, the not-enough-coins panel opens instead of the confirmation.
  TapObject(Part(Cell("HomeArmory", "ListGunItems", 28), "btnBuy"));
  EXPECT_TRUE(Shown("HomePopups/PanelNotEnoughCoin"));
  EXPECT_FALSE(Shown("HomePopups/PanelConfirmBuyItem"));

  // Its advert, watched to the end, closes it and pays 50 coins.
  Tap("HomePopups/PanelNotEnoughCoin/Card/btnWatch");
  services.rewardedAds->WatchToEnd();
  EXPECT_FALSE(Shown("HomePopups/PanelNotEnoughCoin"));
  EXPECT_EQ(GameMaster::UserCoin(), 50);
  EXPECT_TRUE(HasEvent("Coin_by_ads_in_buy_item"));
}

TEST_F(Shop, AGunAboveThePlayersLevelShowsItsLevelAndNoWatchButton) {
  // Set before opening, so the cells are first filled for a player one level short.
  GameMaster::SetUserLevel(9);
  OpenHome();
  OpenArmory();
  GameObject* fal = Cell("HomeArmory", "ListGunAdsItems", 29);  // unlocks at level 10
  EXPECT_TRUE(PartShown(fal, "LevelRequired"));
  EXPECT_EQ(Part(fal, "LevelRequired/TxtLevelRequired")->GetComponent<Text>()->text, "UNLOCK AT LEVEL 10");
  EXPECT_FALSE(PartShown(fal, "btnWatch"));

  GameMaster::SetUserLevel(10);
  // The cells are not tied to the level, so the list has to be filled again. It updates the cell
  // already held here, and the same pointer stays usable.
  home()->FillListItemGunOnShop();
  EXPECT_FALSE(PartShown(fal, "LevelRequired"));
  EXPECT_TRUE(PartShown(fal, "btnWatch"));
  EXPECT_EQ(Part(fal, "btnWatch/txtWatchAds")->GetComponent<Text>()->text, "0/6");
}

TEST_F(Shop, FiveWatchedAdvertsUnlockGun44AndReportItOnce) {
  OpenHome();
  OpenArmory();
  GameObject* glock = Cell("HomeArmory", "ListGunAdsItems", 44);
  EXPECT_EQ(Part(glock, "btnWatch/txtWatchAds")->GetComponent<Text>()->text, "0/5");
  for (int watched = 1; watched <= 5; ++watched) {
    TapObject(Part(glock, "btnWatch"));
    services.rewardedAds->WatchToEnd();
    EXPECT_EQ(GameMaster::ListAdsWatchedNumber().Get(44), watched);
    // After the fifth video the watch button is gone, so its label is checked only for the first
    // four.
    if (watched < 5) {
      EXPECT_EQ(Part(glock, "btnWatch/txtWatchAds")->GetComponent<Text>()->text, std::to_string(watched) + "/5");
    }
  }
  // An advert unlock gives the gun without equipping it, hence 1 and not 2.
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(44), 1);
  EXPECT_TRUE(PartShown(glock, "btnUse"));
  EXPECT_FALSE(PartShown(glock, "btnWatch"));
  // Another refresh sees a full count on an owned gun and must not report the unlock again.
  home()->FillListItemGunOnShop();
  EXPECT_EQ(CountEvents("Ads_unlock_gun_44"), 1);
}

TEST_F(Shop, TheGunInfoShowsTheDamageOfAVolley) {
  OpenHome();
  OpenArmory();
  TapObject(Part(Cell("HomeArmory", "ListGunItems", 8), "btnInfo"));
  ASSERT_TRUE(Shown("HomePopups/PanelGunInfo"));
  auto text = [this](const char* name) { return Ui(std::string("HomePopups/PanelGunInfo/Card/") + name)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("txtName"), "GATLINX");
  EXPECT_EQ(text("txtDamage"), "200");
  EXPECT_EQ(text("txtBullet"), "5");
  EXPECT_EQ(text("txtAccuracy"), "48");
  Tap("HomePopups/PanelGunInfo/Card/btnClose");
  EXPECT_FALSE(Shown("HomePopups/PanelGunInfo"));
}

TEST_F(Shop, AnAdvertClosedEarlyCountsNothing) {
  OpenHome();
  OpenArmory();
  TapObject(Part(Cell("HomeArmory", "ListGunAdsItems", 44), "btnWatch"));
  services.rewardedAds->CloseEarly();
  EXPECT_EQ(GameMaster::ListAdsWatchedNumber().Get(44), 0);

  // With no video ready the level's try-again-later panel opens and the armory stays.
  services.rewardedAds->videoReady = false;
  TapObject(Part(Cell("HomeArmory", "ListGunAdsItems", 44), "btnWatch"));
  EXPECT_TRUE(level()->PanelReloadRewardAds.Get()->activeSelf());
  EXPECT_TRUE(Shown("HomeArmory"));
}

TEST_F(Shop, AnArmoryOpenedFromTheGameOverOpensAtOnceAndClosesByReloadingTheScene) {
  OpenHome();
  level()->OnCliclShowArmoryInGameOver();  // the game-over panel's armory button
  EXPECT_TRUE(home()->IsOpenFromGameOver());
  EXPECT_TRUE(Shown("HomeArmory"));
  EXPECT_FALSE(Shown("PanelMain"));
  // No camera move is under way: from the game-over panel the camera is put in place at once,
  // which is why its position is compared exactly.
  EXPECT_EQ(home()->stateMoveCam, 0);
  EXPECT_EQ(level()->mainCam.Get()->transform().position(), home()->targetCamPosGun);
  home()->SetNeedEquipGunId(77);  // a mark that only the old controller carries
  // Closing here loads the scene again, so home() afterwards is a new controller. Its
  // needEquipGunId of 0 proves it is not the one marked with 77.
  Tap("HomeArmory/btnClose");
  engine.RunFrames(2);
  ASSERT_NE(home(), nullptr);
  EXPECT_EQ(home()->needEquipGunId, 0);
  EXPECT_FALSE(home()->IsOpenFromGameOver());
  EXPECT_TRUE(Shown("PanelMain"));
  EXPECT_FALSE(Shown("HomeArmory"));
}

TEST_F(Shop, AnAdvertCountAlreadyAtItsTargetIsGrantedAtTheNextRefresh) {
  // High enough that the level lock cannot be what holds the unlocks back.
  GameMaster::SetUserLevel(50);
  OpenHome();
  // Writes the counts straight into the profile, past the advert flow that would normally grant
  // the item. The refresh alone has to notice that 6 and 2 meet the targets.
  for (int watch = 0; watch < 6; ++watch) GameMaster::AppendWatchedAds(29);
  for (int watch = 0; watch < 2; ++watch) GameMaster::AppendWatchedCharAds(15);
  home()->UpdateUIShop();
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(29), 1);
  EXPECT_EQ(GameMaster::ListUserItemCharacterShop().Get(15), 1);
  EXPECT_TRUE(HasEvent("Ads_unlock_gun_29"));
  EXPECT_TRUE(HasEvent("Ads_unlock_outfit_15"));
}

TEST_F(Shop, APreviewedOutfitIsTakenOffWhenTheWardrobeCloses) {
  OpenHome();
  Tap("PanelMain/HomeButtons/btnOutfit");
  FinishCameraMove();
  // Tapping the icon only tries the outfit on: the character in the scene changes while the
  // profile's current one stays 1.
  TapObject(Part(Cell("HomeOutfit", "ListCharacterItems", 5), "imgIcon"));
  engine.RunFrames(1);
  EXPECT_EQ(level()->mainPlayer.Get()->name(), "Character_005");
  EXPECT_EQ(GameMaster::CurrCharacterId(), 1);
  Tap("HomeOutfit/btnClose");
  FinishCameraMove();
  EXPECT_EQ(level()->mainPlayer.Get()->name(), "Character_001");
  // Taking the outfit off replaces the player object, so the home controller's own reference must
  // follow the level's.
  EXPECT_EQ(home()->playerInScene.Get(), level()->mainPlayer.Get());
  EXPECT_FLOAT_EQ(level()->mainPlayer.Get()->transform().localScale().x, 1);
  EXPECT_TRUE(Shown("PanelMain"));
}

TEST_F(Shop, APreviewedGunIsPutAwayWhenTheArmoryCloses) {
  OpenHome();
  OpenArmory();
  TapObject(Part(Cell("HomeArmory", "ListGunItems", 12), "imgIcon"));
  // The gun in hand is the preview. It was not bought, so closing must bring back the one the
  // profile has equipped.
  EXPECT_EQ(level()->scriptPlayer.Get()->currGunId, 12);
  Tap("HomeArmory/btnClose");
  EXPECT_EQ(level()->scriptPlayer.Get()->currGunId, kStartingGunId);
}

TEST_F(Shop, UnlockingAGunAlreadyOwnedChangesNothing) {
  OpenHome();
  GameMaster::AppendItemGunShop(3);
  // A copy, not a reference, so later changes to the profile's map show up in the comparison.
  const IdMap before = GameMaster::ListUserItemGunShop();
  for (bool equip : {false, true}) {
    home()->UnlockNewGun(3, equip);
    // Gun 3 is owned but not in hand, and the starting gun is in hand. Neither may change state,
    // even with equip set.
    home()->UnlockNewGun(kStartingGunId, equip);
    EXPECT_EQ(GameMaster::ListUserItemGunShop(), before);
    EXPECT_EQ(GameMaster::CurrGunId(), kStartingGunId);
  }
  // A new one with equip takes the hand.
  home()->UnlockNewGun(7, true);
  // Equipping a new gun changes three things together: its own state, the old gun's state and the
  // model in the player's hand.
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(7), 2);
  EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(kStartingGunId), 1);
  EXPECT_EQ(level()->scriptPlayer.Get()->currGunId, 7);
}

TEST_F(Shop, FromTheHomeScreenABoughtGunGoesIntoTheLevelAndFires) {
  OpenHome();
  GameMaster::SetUserCoin(1500);
  OpenArmory();
  BuyGun(17);
  // Previews the gun that is already equipped, so closing the armory must leave it in the hand and
  // in the profile.
  TapObject(Part(Cell("HomeArmory", "ListGunItems", 17), "imgIcon"));
  Tap("HomeArmory/btnClose");
  FinishCameraMove();
  EXPECT_EQ(GameMaster::CurrGunId(), 17);
  EXPECT_EQ(GameMaster::UserCoin(), 500);

  GameMaster::SetNeedShowNextWanted(0);
  Tap("PanelMain/BtnStart");
  // Waits up to 20 seconds of game time for the level to accept a shot, since a tap before that
  // would not fire.
  for (int frame = 0; frame < 60 * 20 && !level()->TapWouldFire(); ++frame) engine.RunFrames(1);
  ASSERT_TRUE(level()->TapWouldFire());
  EXPECT_EQ(level()->scriptPlayer.Get()->currGunId, 17);
  // The middle of the 450 by 800 screen.
  engine.input().QueuePress(Vector2(225, 400));
  engine.input().QueueRelease(Vector2(225, 400));
  engine.RunFrames(2);
  EXPECT_EQ(level()->playerState, GameController::kPlayerFired);
}

TEST_F(Shop, EveryOwnedGunTheStartingOneIncludedCanBeTakenFromTheArmory) {
  OpenHome();
  // Won on the wheel, in the slot machine and as a comeback reward; 23 is won by nobody yet.
  const int won[] = {13, 49, 25};
  // Owned but not equipped, so each one later has a use button to tap.
  for (int gun : won) home()->UnlockNewGun(gun, false);
  GameMaster::ListUserItemGunShop().Set(999, 1);  // no such gun: a hand-edited profile
  OpenArmory();
  EXPECT_EQ(Cell("HomeArmory", "ListGunItems", 23), nullptr) << "a reward gun not owned has no cell";
  EXPECT_EQ(Cell("HomeArmory", "ListGunItems", 999), nullptr);
  GameObject* list = Ui("HomeArmory/Card/ListGunItems");
  const std::size_t forSale = kListGunInShop.size();
  // The four extra cells are the three guns won and the starting gun. Neither gun 23, not owned,
  // nor the unknown 999 adds one.
  ASSERT_EQ(list->transform().children().size(), forSale + 4);
  EXPECT_EQ(list->transform().children()[forSale]->gameObject().GetComponent<ItemCell>()->itemId, kStartingGunId)
      << "the owned guns come after the guns for sale";
  EXPECT_FALSE(Shown("HomeArmory/Card/btnScrollUp"));
  ASSERT_TRUE(Shown("HomeArmory/Card/btnScrollDown")) << "five rows, four in view";

  for (int gun : {13, 49, 25, kStartingGunId}) {
    SCOPED_TRACE(gun);
    // Scrolls only when needed: a cell already in view is returned at once.
    GameObject* cell = ScrollToGun(gun);
    ASSERT_NE(cell, nullptr);
    TapObject(Part(cell, "btnUse"));
    EXPECT_EQ(GameMaster::CurrGunId(), gun);
    EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(gun), 2);
    EXPECT_TRUE(PartShown(cell, "txtUsing"));
    EXPECT_EQ(level()->scriptPlayer.Get()->currGunId, gun);
  }
  EXPECT_TRUE(Shown("HomeArmory/Card/btnScrollUp"));
  // One tap is enough, because with five rows and four in view the list can be only one row down.
  Tap("HomeArmory/Card/btnScrollUp");
  EXPECT_TRUE(Cell("HomeArmory", "ListGunItems", 1)->activeSelf()) << "back at the first row";

  // A gun won while the armory was closed has its cell the next time it opens.
  Tap("HomeArmory/btnClose");
  FinishCameraMove();
  // The armory is closed at this point, so the cell for gun 50 can only come from opening it
  // again.
  home()->UnlockNewGun(50, false);
  OpenArmory();
  GameObject* cell = ScrollToGun(50);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(PartShown(cell, "btnUse"));
}

TEST_F(Shop, AGunStoredWithStateZeroIsUnlockedByItsAdvertCount) {
  OpenHome();
  struct Case {
    int watched;  // before the press; gun 44 needs 5
    int watchesToPress;
  };
  // With 6 the count is already past the 5 needed and opening the armory grants the gun. With 4 it
  // takes one more video.
  for (const Case& c : {Case{6, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.watched);
    // Stored but not owned. It also undoes the unlock of the previous case, so both start from the
    // same state.
    GameMaster::ListUserItemGunShop().Set(44, 0);
    GameMaster::SaveListUserItemGunShop();
    GameMaster::ListAdsWatchedNumber().Set(44, c.watched);
    GameMaster::SaveListAdsWatchedNumber();
    // Opened again so that the shop is built from the profile just edited.
    OpenHome();
    OpenArmory();
    GameObject* glock = Cell("HomeArmory", "ListGunAdsItems", 44);
    for (int press = 0; press < c.watchesToPress; ++press) {
      TapObject(Part(glock, "btnWatch"));
      services.rewardedAds->WatchToEnd();
    }
    EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(44), 1);
    EXPECT_TRUE(PartShown(glock, "btnUse"));
    EXPECT_FALSE(PartShown(glock, "btnWatch"));
  }
}

TEST_F(Shop, AnItemStoredWithStateZeroIsGivenByTheRewardsUnlock) {
  OpenHome();
  GameMaster::ListUserItemGunShop().Set(13, 0);
  GameMaster::ListUserItemCharacterShop().Set(7, 0);
  for (bool equip : {false, true}) {
    home()->UnlockNewGun(13, equip);
    home()->UnlockNewCharacter(7, equip);
    // State 0 must be treated as a new item: plain unlocking gives 1 and unlocking with equip
    // gives 2.
    EXPECT_EQ(GameMaster::ListUserItemGunShop().Get(13), equip ? 2 : 1);
    EXPECT_EQ(GameMaster::ListUserItemCharacterShop().Get(7), equip ? 2 : 1);
    // Puts both items back to 0, or the second pass would meet items already owned, which an
    // unlock leaves alone.
    GameMaster::ListUserItemGunShop().Set(13, 0);
    GameMaster::ListUserItemCharacterShop().Set(7, 0);
  }
}

TEST_F(Shop, TheShopsCoinAdvertPays50CoinsOnceForAVideoWatchedToItsEnd) {
  for (const char* panel : {"HomeArmory", "HomeOutfit"}) {
    SCOPED_TRACE(panel);
    OpenHome();
    Tap(std::string("PanelMain/HomeButtons/") + (std::string(panel) == "HomeArmory" ? "btnArmory" : "btnOutfit"));
    FinishCameraMove();
    const std::string button = std::string(panel) + "/btnWatchAdsCoin";
    const int coins = GameMaster::UserCoin();
    // Events add up over both panels, so each pass counts from its own starting number.
    const int requests = CountEvents("Coin_by_ads_in_shop");

    Tap(button);
    services.rewardedAds->CloseEarly();
    EXPECT_EQ(GameMaster::UserCoin(), coins) << "closed early";

    Tap(button);
    services.rewardedAds->WatchToEnd();
    // The callback is called by hand after WatchToEnd has already reported the close. A second
    // payment would make the gain 100.
    services.rewardedAds->callbacks.closed();  // the close reported a second time
    engine.RunFrames(120);
    EXPECT_EQ(GameMaster::UserCoin(), coins + 50);
    EXPECT_EQ(level()->rewardVideoMode, GameController::kCoinInShopMode);
    // Two more, one per tap: the event marks the request for a video, so the one closed early
    // counts as well.
    EXPECT_EQ(CountEvents("Coin_by_ads_in_shop"), requests + 2);
    EXPECT_TRUE(Shown(panel));
  }
}

TEST_F(Shop, BuyingAnItemForCoinsTakesTheUsingLabelOffTheAdvertItemThatHadIt) {
  struct Case {
    const char* panel;
    const char* openButton;
    const char* coinList;
    const char* advertList;
    int advertItem;
    int coinItem;
  };
  const Case cases[] = {{"HomeArmory", "btnArmory", "ListGunItems", "ListGunAdsItems", 44, 1},
                        {"HomeOutfit", "btnOutfit", "ListCharacterItems", "ListCharAdsItems", 15, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    OpenHome();
    // Makes the advert item owned without any videos, so its cell starts with a use button.
    if (std::string(c.panel) == "HomeArmory") GameMaster::AppendItemGunShop(c.advertItem);
    else GameMaster::ListUserItemCharacterShop().Set(c.advertItem, 1);
    GameMaster::SetUserCoin(1000);
    Tap(std::string("PanelMain/HomeButtons/") + c.openButton);
    FinishCameraMove();
    GameObject* advertCell = Cell(c.panel, c.advertList, c.advertItem);
    TapObject(Part(advertCell, "btnUse"));
    // Proves that the label was there before the purchase, without which its absence afterwards
    // would mean nothing.
    ASSERT_TRUE(PartShown(advertCell, "txtUsing"));

    TapObject(Part(Cell(c.panel, c.coinList, c.coinItem), "btnBuy"));
    Tap("HomePopups/PanelConfirmBuyItem/Card/btnBuy");
    EXPECT_TRUE(PartShown(Cell(c.panel, c.coinList, c.coinItem), "txtUsing"));
    // The advert item is in a different list from the one bought, so a purchase has to refresh
    // both lists and not just its own.
    EXPECT_FALSE(PartShown(advertCell, "txtUsing"));
    EXPECT_TRUE(PartShown(advertCell, "btnUse"));
  }
}

}  // namespace
}  // namespace tarvolo::testing
