/*
 * Ties the names used in templates and the scene layout to the members of the home screen's C++
 * components. Each registering function builds one or more types in the shared registry, and the
 * cell templates hold the members that several shop cells have in common. RegisterHomeComponents
 * runs them for the home screen, and RegisterGameComponentTypes runs that after the engine,
 * profile, service and level sets, once per process. WithHomeController works at another moment:
 * it wraps a scene layout and adds the controller once the layout has built its objects.
 */
#include "home/home_components.h"

#include <mutex>

#include "engine/builtin_components.h"
#include "level/level_components.h"
#include "profile/profile_components.h"
#include "services/service_components.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "home/boss_reward_spin.h"
#include "home/item_cells.h"
#include "home/item_grid_scroll.h"
#include "home/keep_upright.h"
#include "home/next_wanted.h"
#include "home/slot_machine_controller.h"
#include "home/comeback_reward.h"
#include "home/reward_controller.h"

namespace tarvolo {

namespace {

// Registers the members that the four shop cell types share and returns the builder, so that a
// caller can chain its own members onto the same type. The member pointers are taken from Cell, so
// a type without one of these members fails to compile. A member added here reaches the coin cells
// and the advert cells together.
template <class Cell>
ComponentTypeBuilder<Cell> RegisterCell(const char* name) {
  return RegisterComponent<Cell>(name)
      .Field("itemId", &Cell::itemId)
      .Field("itemType", &Cell::itemType)
      .Ref("btnUse", &Cell::btnUse)
      .Ref("txtUsing", &Cell::txtUsing)
      .Ref("bgDefault", &Cell::bgDefault)
      .Ref("bgActive", &Cell::bgActive)
      .Ref("bgUsing", &Cell::bgUsing)
      .Ref("imgIcon", &Cell::imgIcon);
}

// For cells bought with coins, for guns as well as outfits: the shared part plus a price, a reward
// and a buy button. The stat texts and the level lock are repeated in RegisterAdsCell, so a change
// to one of those usually belongs in both.
template <class Cell>
void RegisterCoinCell(const char* name) {
  RegisterCell<Cell>(name)
      .Field("price", &Cell::price)
      .Field("itemReward", &Cell::itemReward)
      .Ref("btnBuy", &Cell::btnBuy)
      .Ref("txtReward", &Cell::txtReward)
      .Ref("LevelRequired", &Cell::LevelRequired)
      .Ref("txtDamageVal", &Cell::txtDamageVal)
      .Ref("txtAccuVal", &Cell::txtAccuVal)
      .Ref("txtHitVal", &Cell::txtHitVal)
      .Ref("TxtLevelRequired", &Cell::TxtLevelRequired)
      .Ref("txtPrice", &Cell::txtPrice);
}

// For cells earned by watching adverts: watchNumberMax and the watch button stand where a coin
// cell has its price and buy button.
template <class Cell>
void RegisterAdsCell(const char* name) {
  RegisterCell<Cell>(name)
      .Field("watchNumberMax", &Cell::watchNumberMax)
      .Ref("btnWatch", &Cell::btnWatch)
      .Ref("txtWatchAds", &Cell::txtWatchAds)
      .Ref("LevelRequired", &Cell::LevelRequired)
      .Ref("txtDamageVal", &Cell::txtDamageVal)
      .Ref("txtAccuVal", &Cell::txtAccuVal)
      .Ref("txtHitVal", &Cell::txtHitVal)
      .Ref("TxtLevelRequired", &Cell::TxtLevelRequired);
}

// Field registers plain values such as template paths, prices and camera targets, while Ref
// registers handles to scene objects or components, including lists of handles such as
// BtnLanguage. Many of these handles may be left empty by the layout, because
// HomeController::TakeReferencesFromPanels fills the empty ones from the panels it has built. The
// string is the outside name: a member can be renamed in C++ while its string stays, but a changed
// string has to change in the templates too.
void RegisterHomeControllerType() {
  using H = HomeController;
  RegisterComponent<H>(H::kTypeName)
      .Ref("mainCam", &H::mainCam)
      .Ref("PanelMain", &H::PanelMain)
      .Ref("PanelArmory", &H::PanelArmory)
      .Ref("PanelOutfit", &H::PanelOutfit)
      .Ref("PanelSetting", &H::PanelSetting)
      .Ref("PanelDailyReward", &H::PanelDailyReward)
      .Ref("PanelGunInfo", &H::PanelGunInfo)
      .Ref("PanelPopupRateApp", &H::PanelPopupRateApp)
      .Ref("PanelSlotMachine", &H::PanelSlotMachine)
      .Ref("PanelComebackReward", &H::PanelComebackReward)
      .Ref("PanelConfirmBuyItem", &H::PanelConfirmBuyItem)
      .Ref("PanelNotEnoughCoin", &H::PanelNotEnoughCoin)
      .Ref("PanelConfirmEquipGun", &H::PanelConfirmEquipGun)
      .Ref("PanelConfirmEquipOutfit", &H::PanelConfirmEquipOutfit)
      .Ref("PanelConfirmOpenArena", &H::PanelConfirmOpenArena)
      .Ref("txtUserCoin", &H::txtUserCoin)
      .Ref("txtLevel", &H::txtLevel)
      .Ref("txtUserBestScore", &H::txtUserBestScore)
      .Ref("imgLevelBg", &H::imgLevelBg)
      .Ref("imgLevelPro", &H::imgLevelPro)
      .Ref("imgLevelFor", &H::imgLevelFor)
      .Ref("txtLevelPro", &H::txtLevelPro)
      .Ref("BGShadow", &H::BGShadow)
      .Ref("PlayerBase", &H::PlayerBase)
      .Field("buySuccessEff", &H::buySuccessEff)
      .Field("playerBaseTemplate", &H::playerBaseTemplate)
      .Ref("ListGunItems", &H::ListGunItems)
      .Ref("ListCharacterItems", &H::ListCharacterItems)
      .Ref("ListGunAdsItems", &H::ListGunAdsItems)
      .Ref("ListCharAdsItems", &H::ListCharAdsItems)
      .Ref("btnMusicOn", &H::btnMusicOn)
      .Ref("btnMusicOff", &H::btnMusicOff)
      .Ref("btnSoundsOn", &H::btnSoundsOn)
      .Ref("btnSoundsOff", &H::btnSoundsOff)
      .Ref("BtnLanguage", &H::BtnLanguage)
      .Ref("BtnLanguageActive", &H::BtnLanguageActive)
      .Ref("btnRanking", &H::btnRanking)
      .Ref("btnLuckySlot", &H::btnLuckySlot)
      .Ref("btnDuel", &H::btnDuel)
      .Field("homeButtonsPanel", &H::homeButtonsPanel)
      .Field("homePanels", &H::homePanels)
      .Field("listCharInShop", &H::listCharInShop)
      .Field("charShopPrice", &H::charShopPrice)
      .Field("gunShopPrice", &H::gunShopPrice)
      .Field("shopColumns", &H::shopColumns)
      .Field("shopCellStep", &H::shopCellStep)
      .Field("targetCamPos", &H::targetCamPos)
      .Field("targetCamRot", &H::targetCamRot)
      .Field("targetCamPosGun", &H::targetCamPosGun)
      .Field("targetCamRotGun", &H::targetCamRotGun);
}

// The scrolling grid and the small pop-ups for buying, equipping and gun details. Apart from
// visibleRows these are handles only; what a pop-up shows is filled in while the game runs.
void RegisterPanels() {
  RegisterComponent<ItemGridScroll>(ItemGridScroll::kTypeName)
      .Field("visibleRows", &ItemGridScroll::visibleRows)
      .Ref("btnScrollUp", &ItemGridScroll::btnScrollUp)
      .Ref("btnScrollDown", &ItemGridScroll::btnScrollDown);
  RegisterComponent<ConfirmBuyItem>(ConfirmBuyItem::kTypeName)
      .Ref("imgGunIcon", &ConfirmBuyItem::imgGunIcon)
      .Ref("imgCharIcon", &ConfirmBuyItem::imgCharIcon)
      .Ref("txtPrice", &ConfirmBuyItem::txtPrice);
  RegisterComponent<ConfirmEquipGun>(ConfirmEquipGun::kTypeName)
      .Ref("imgGunIcon", &ConfirmEquipGun::imgGunIcon)
      .Ref("txtGunName", &ConfirmEquipGun::txtGunName);
  RegisterComponent<ConfirmEquipOutfit>(ConfirmEquipOutfit::kTypeName)
      .Ref("imgCharIcon", &ConfirmEquipOutfit::imgCharIcon);
  RegisterComponent<PanelGunInfo>(PanelGunInfo::kTypeName)
      .Ref("imgIcon", &PanelGunInfo::imgIcon)
      .Ref("txtName", &PanelGunInfo::txtName)
      .Ref("txtDamage", &PanelGunInfo::txtDamage)
      .Ref("txtBullet", &PanelGunInfo::txtBullet)
      .Ref("txtAccuracy", &PanelGunInfo::txtAccuracy);
}

// Wires the slot machine's strips, prizes, win panel and buttons. The panel is optional:
// HomeController::Start hides the button that opens it when no such panel was found.
void RegisterSlotMachine() {
  using S = SlotMachineController;
  RegisterComponent<S>(S::kTypeName)
      .Ref("firstStrips", &S::firstStrips)
      .Ref("secondStrips", &S::secondStrips)
      .Ref("ListGun", &S::ListGun)
      .Ref("ListChar", &S::ListChar)
      .Ref("listCoin10", &S::listCoin10)
      .Ref("listCoin15", &S::listCoin15)
      .Ref("PanelWinReward", &S::PanelWinReward)
      .Ref("winGunIcon", &S::winGunIcon)
      .Ref("winGunName", &S::winGunName)
      .Ref("winCharIcon", &S::winCharIcon)
      .Ref("win30Coin", &S::win30Coin)
      .Ref("win45Coin", &S::win45Coin)
      .Ref("btnStartFree", &S::btnStartFree)
      .Ref("btnStartCoin", &S::btnStartCoin)
      .Ref("btnStartAds", &S::btnStartAds)
      .Ref("btnCancel", &S::btnCancel)
      .Ref("btnClose", &S::btnClose)
      .Ref("btnCloseCoin", &S::btnCloseCoin)
      .Ref("btnCloseItem", &S::btnCloseItem)
      .Ref("btnEquipItem", &S::btnEquipItem)
      .Ref("aud", &S::aud);
}

// Only the handles are registered. The state of a spin, such as rewardType, roundSpin, the prize
// ids and the wheel itself, is left out, because it belongs to one run and is not something a
// template should set.
void RegisterBossRewardSpin() {
  using B = BossRewardSpin;
  RegisterComponent<B>(B::kTypeName)
      .Ref("rectSpiner", &B::rectSpiner)
      .Ref("rectArrow", &B::rectArrow)
      .Ref("imgGunIcon", &B::imgGunIcon)
      .Ref("reward5", &B::reward5)
      .Ref("imgCharIcon", &B::imgCharIcon)
      .Ref("reward6", &B::reward6)
      .Ref("SpinerPanel", &B::SpinerPanel)
      .Ref("RewardItemPanel", &B::RewardItemPanel)
      .Ref("RewardCoinIcon", &B::RewardCoinIcon)
      .Ref("RewardCoinValue", &B::RewardCoinValue)
      .Ref("imgRewardGunIcon", &B::imgRewardGunIcon)
      .Ref("imgRewardCharIcon", &B::imgRewardCharIcon)
      .Ref("btnStartSpin", &B::btnStartSpin)
      .Ref("btnClose1", &B::btnClose1)
      .Ref("btnWatchAds", &B::btnWatchAds)
      .Ref("btnClose", &B::btnClose)
      .Ref("btnCloseNoAds", &B::btnCloseNoAds)
      .Ref("btnWatchAdsX2", &B::btnWatchAdsX2)
      .Ref("btnCloseItem", &B::btnCloseItem)
      .Ref("btnEquipItem", &B::btnEquipItem)
      .Ref("audi", &B::audi);
  // Registered without members: its name alone is enough for a template to attach it.
  RegisterComponent<KeepUpright>(KeepUpright::kTypeName);
}

// Registers the daily reward, the comeback reward and the next wanted panel. The gun and outfit
// lists are plain fields, so which items can be given is data and not fixed in the code that gives
// them.
void RegisterRewardPanels() {
  RegisterComponent<RewardController>(RewardController::kTypeName)
      .Field("listGunReward", &RewardController::listGunReward)
      .Field("listCharReward4", &RewardController::listCharReward4)
      .Field("listCharReward6", &RewardController::listCharReward6)
      .Ref("RewardDay", &RewardController::RewardDay)
      .Ref("txtDay", &RewardController::txtDay)
      .Ref("check", &RewardController::check)
      .Ref("iconReward3", &RewardController::iconReward3)
      .Ref("iconReward4", &RewardController::iconReward4)
      .Ref("iconReward6", &RewardController::iconReward6)
      .Ref("coinValReward3", &RewardController::coinValReward3)
      .Ref("coinIconReward3", &RewardController::coinIconReward3)
      .Ref("coinValReward4", &RewardController::coinValReward4)
      .Ref("coinIconReward4", &RewardController::coinIconReward4)
      .Ref("coinValReward6", &RewardController::coinValReward6)
      .Ref("coinIconReward6", &RewardController::coinIconReward6)
      .Ref("btnClose", &RewardController::btnClose)
      .Ref("btnWatchAds", &RewardController::btnWatchAds)
      .Ref("btnCloseNoAds", &RewardController::btnCloseNoAds)
      .Ref("aud", &RewardController::aud);
  // The lists have defaults in the class. Their order matters, since the reward is the first item
  // in the list that the player does not own. The chosen type and item ids are left out, because
  // InitReward sets them each time it runs.
  RegisterComponent<ComebackReward>(ComebackReward::kTypeName)
      .Field("listGunReward", &ComebackReward::listGunReward)
      .Field("listCharReward", &ComebackReward::listCharReward)
      .Ref("coinReward", &ComebackReward::coinReward)
      .Ref("gunReward", &ComebackReward::gunReward)
      .Ref("charReward", &ComebackReward::charReward)
      .Ref("imgGunIcon", &ComebackReward::imgGunIcon)
      .Ref("gunName", &ComebackReward::gunName)
      .Ref("imgCharIcon", &ComebackReward::imgCharIcon);
  RegisterComponent<NextWanted>(NextWanted::kTypeName)
      .Field("timeToShowSkip", &NextWanted::timeToShowSkip)
      .Ref("btnSkip", &NextWanted::btnSkip)
      .Ref("imgBoss1", &NextWanted::imgBoss1)
      .Ref("imgBoss2", &NextWanted::imgBoss2)
      .Ref("txtDesc", &NextWanted::txtDesc)
      .Ref("audTypeEff", &NextWanted::audTypeEff)
      .Ref("panel", &NextWanted::panel);
}

}  // namespace

// Has no guard of its own against a second run; RegisterGameComponentTypes supplies it. A new home
// component has to be registered in one of the functions called here before a template can use its
// name.
void RegisterHomeComponents() {
  RegisterHomeControllerType();
  RegisterCoinCell<ItemShopController>(ItemShopController::kTypeName);
  RegisterCoinCell<ItemCharShopController>(ItemCharShopController::kTypeName);
  RegisterAdsCell<ItemGunAdsController>(ItemGunAdsController::kTypeName);
  RegisterAdsCell<ItemCharAdsController>(ItemCharAdsController::kTypeName);
  RegisterPanels();
  RegisterSlotMachine();
  RegisterBossRewardSpin();
  RegisterRewardPanels();
}

void RegisterGameComponentTypes() {
  static std::once_flag registered;
  // The flag is shared by the whole process. If two threads arrive together, one runs the block
  // and the other waits until it has finished, so neither goes on with a half-filled registry.
  // Should the block throw, the flag stays unset and the next call tries again.
  std::call_once(registered, [] {
    RegisterBuiltinComponents();
    RegisterProfileComponents();
    RegisterServiceComponents();
    RegisterLevelComponents();
    RegisterHomeComponents();
  });
}

SceneBuilder WithHomeController(SceneBuilder layout) {
  // The layout is moved into the returned builder, which therefore owns it and does not depend on
  // the caller's copy.
  return [layout = std::move(layout)](Engine& engine, Scene& scene) {
    // Runs first, because the loop below can only find root objects that the layout has already
    // created.
    layout(engine, scene);
    for (GameObject* root : scene.rootObjects()) {
      // Looks at root objects only and compares the object's name with the component's type name.
      // An object that already has the component is skipped, so a layout that adds it itself does
      // not end up with two.
      if (root->name() == HomeController::kTypeName && !root->GetComponent<HomeController>()) {
        root->AddComponent<HomeController>();
      }
    }
  };
}

}  // namespace tarvolo
