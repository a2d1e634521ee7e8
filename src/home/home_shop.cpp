// The armory's and the wardrobe's operations of HomeController: the cells' refreshes, buying,
// using, previews, advert unlocks, and the unlock and equip calls of the reward panels.
#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "home/home_controller.h"
#include "home/item_cells.h"
#include "home/item_grid_scroll.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// Added to PlayerBase's position in ShowBuySuccessEff: with the base at (10, 0, 0) the gun effect
// appears at (9, 6, -5).
constexpr Vector3 kGunEffectOffset{-1, 6, -5};
constexpr Vector3 kOutfitEffectOffset{-2.5f, 6, -5};
// Handed to Destroy as the delay, so the effect removes itself and nobody has to keep its pointer.
constexpr float kBuyEffectSeconds = 3;

// Collects the direct children that carry the component, in child order; grandchildren are not
// searched. A missing container gives an empty list, so callers loop without a check. The pointers
// are borrowed from the scene and are fetched anew for each refresh.
template <class Cell>
std::vector<Cell*> CellsUnder(const Handle<GameObject>& container) {
  std::vector<Cell*> cells;
  GameObject* root = container.Get();
  if (!root) return cells;
  for (const Transform* child : root->transform().children()) {
    if (Cell* cell = child->gameObject().GetComponent<Cell>()) cells.push_back(cell);
  }
  return cells;
}

/// Every equipped item goes back to owned.
void UnequipAll(IdMap& owned) {
  for (auto& entry : owned) {
    if (entry.second == 2) entry.second = 1;
  }
}

// Works for coin and advert cells alike, since both have itemId and SetParams.
template <class Cell>
void WriteGunStats(Cell& cell) {
  const GunItemInfo gun = GameMaster::GetGunItemInfo(cell.itemId);
  cell.SetParams(gun.damage, gun.bullet, gun.accuracy);
}

}  // namespace

// Uses the same formula as ItemGridScroll, so a cell placed here and one laid out by Refresh land
// on the same grid.
void HomeController::PlaceCell(GameObject& cell, int index) const {
  auto* rect = cell.GetComponent<RectTransform>();
  if (rect) rect->anchoredPosition = ItemGridScroll::CellPosition(index, shopColumns, shopCellStep);
}

// Returns null when the container is gone or the template yields no object, and callers stop
// adding then. The price reaches coin cells only; an advert cell takes just the id.
GameObject* HomeController::AddCell(const Handle<GameObject>& container, const std::string& cellTemplate, int id,
                                    int price) {
  GameObject* root = container.Get();
  if (!root) return nullptr;
  // Counted before Instantiate adds the new child, so it is the new cell's zero-based place: with
  // 4 children present the cell gets index 4.
  const int index = static_cast<int>(root->transform().children().size());
  GameObject* cell = engine().Instantiate(cellTemplate, &root->transform());
  if (!cell) return nullptr;
  PlaceCell(*cell, index);
  if (auto* coin = cell->GetComponent<ItemShopController>()) {
    coin->itemId = id;
    coin->price = price;
  } else if (auto* advert = cell->GetComponent<ItemGunAdsController>()) {
    advert->itemId = id;
  }
  if (auto* look = cell->GetComponent<ItemCell>()) {
    // The item type is not set here; it comes with the template and decides which icon path the id
    // is turned into.
    if (Image* icon = look->imgIcon.Get()) {
      icon->sprite = look->itemType == kItemTypeGun ? GunIconPath(id) : CharIconPath(id);
    }
  }
  return cell;
}

// Fills the four lists from their id lists. A list that already has children is left alone, so a
// second call adds no duplicates.
void HomeController::BuildShopLists() {
  auto build = [this](const Handle<GameObject>& container, const std::string& cellTemplate, auto ids, int price) {
    GameObject* root = container.Get();
    if (!root || !root->transform().children().empty()) return;
    for (int id : ids) {
      // The first failure ends this list, because the container and template are the same for each
      // later id.
      if (!AddCell(container, cellTemplate, id, price)) return;
    }
  };
  build(ListGunItems, gunCellTemplate, kListGunInShop, gunShopPrice);
  build(ListGunAdsItems, gunAdsCellTemplate, ListGunInAds(), 0);
  build(ListCharacterItems, charCellTemplate, listCharInShop, charShopPrice);
  build(ListCharAdsItems, charAdsCellTemplate, ListCharInAds(), 0);
  // The scroll gets the same columns and step as PlaceCell before AddOwnedGunCells runs, because
  // that call ends in a Refresh that lays the cells out with these values.
  if (auto* scroll = ListGunItems ? ListGunItems.Get()->GetComponent<ItemGridScroll>() : nullptr) {
    scroll->columns = shopColumns;
    scroll->cellStep = shopCellStep;
  }
  AddOwnedGunCells();
}

// The guns won (the starting one, the wheel's, the slot machine's, the comeback's) are for
// sale nowhere; each gets a cell after the guns for sale once it is owned, so it can be used.
// An id the catalogue does not know (a hand-edited profile) gets none.
void HomeController::AddOwnedGunCells() {
  GameObject* root = ListGunItems.Get();
  if (!root) return;
  // Starts with the advert guns, which have their cells in the other list; a gun unlocked by
  // adverts would otherwise show up a second time here.
  std::vector<int> listed = ListGunInAds();
  for (const Transform* child : root->transform().children()) {
    if (const auto* cell = child->gameObject().GetComponent<ItemCell>()) listed.push_back(cell->itemId);
  }
  for (const auto& [id, state] : GameMaster::ListUserItemGunShop()) {
    // Skips guns not owned, unknown to the catalogue or already shown. That makes the method
    // repeatable: a gun that got its cell on one call is found among the children on the next.
    if (state == 0 || !GunCatalogue().contains(id) || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    GameObject* cell = AddCell(ListGunItems, gunCellTemplate, id, 0);
    if (!cell) break;
    // Marks the cell as a reward rather than an item for sale, so FillInfo offers no buy button
    // for it should its state ever be 0.
    if (auto* coin = cell->GetComponent<ItemShopController>()) coin->itemReward = 1;
    listed.push_back(id);
  }
  // Runs even when no cell was added, so the rows and the scroll buttons fit the current children.
  if (auto* scroll = root->GetComponent<ItemGridScroll>()) scroll->Refresh();
}

// --- refreshes ----------------------------------------------------------------------------

void HomeController::RefreshCoinGunCells() {
  // Comes first so that a gun won since the last refresh has its cell before the states are
  // written below.
  AddOwnedGunCells();
  const IdMap& owned = GameMaster::ListUserItemGunShop();
  for (ItemShopController* cell : CellsUnder<ItemShopController>(ListGunItems)) {
    const int state = owned.Get(cell->itemId);
    cell->FillInfo(state);
    // State 2 is the equipped gun, and only its cell gets its figures rewritten here.
    if (state == 2) WriteGunStats(*cell);
  }
}

void HomeController::RefreshCoinCharCells() {
  const IdMap& owned = GameMaster::ListUserItemCharacterShop();
  for (ItemShopController* cell : CellsUnder<ItemShopController>(ListCharacterItems)) {
    cell->FillInfo(owned.Get(cell->itemId));
  }
}

void HomeController::FillListItemGunOnShop() {
  RefreshCoinGunCells();
  UpdateListGunAds();
}

void HomeController::FillListItemCharacterOnShop() {
  RefreshCoinCharCells();
  UpdateListCharAds();
}

// Covers both gun lists and the outfit adverts; the coin outfit cells are written by
// RefreshCoinCharCells.
void HomeController::UpdateUIShop() {
  RefreshCoinGunCells();
  UpdateListGunAds();
  UpdateListCharAds();
}

// Besides redrawing the cells, this is where an advert gun is unlocked: the watched count is
// compared with the required one and, once it is reached, the gun is stored as owned. It must
// therefore run after a count changes for the unlock to happen.
void HomeController::UpdateListGunAds() {
  IdMap& owned = GameMaster::ListUserItemGunShop();
  const IdMap& watched = GameMaster::ListAdsWatchedNumber();
  const IdMap& required = GameMaster::ListAdsWatchedNumberMax();
  for (ItemGunAdsController* cell : CellsUnder<ItemGunAdsController>(ListGunAdsItems)) {
    const int id = cell->itemId;
    const int count = watched.Get(id);
    if (owned.Get(id) != 0) {
      // An owned item ignores the count and maximum in FillInfo, so the 1 is only a filler.
      cell->FillInfo(owned.Get(id), count, 1);
      if (owned.Get(id) == 2) WriteGunStats(*cell);
    } else if (count < required.Get(id)) {
      // With 3 of 4 adverts watched the cell shows "3/4" and stays locked; at 4 the branch below
      // takes over.
      cell->FillInfo(0, count, required.Get(id));
    } else {
      // Happens once per gun: the stored 1 sends the next refresh into the owned branch, so the
      // event is not logged again. The gun becomes owned, not equipped.
      owned.Set(id, 1);
      GameMaster::SaveListUserItemGunShop();
      cell->FillInfo(1, 0, 1);
      GameMaster::LogEventAction("Ads_unlock_gun_" + std::to_string(id));
    }
  }
}

// The outfit counterpart of UpdateListGunAds, with its own counts and owned list. Reaching the
// required count unlocks the outfit here as well, but there are no figures to write.
void HomeController::UpdateListCharAds() {
  IdMap& owned = GameMaster::ListUserItemCharacterShop();
  const IdMap& watched = GameMaster::ListCharAdsWatchedNumber();
  const IdMap& required = GameMaster::ListCharAdsWatchedNumberMax();
  for (ItemGunAdsController* cell : CellsUnder<ItemGunAdsController>(ListCharAdsItems)) {
    const int id = cell->itemId;
    const int count = watched.Get(id);
    if (owned.Get(id) != 0) {
      cell->FillInfo(owned.Get(id), count, 1);
    } else if (count < required.Get(id)) {
      cell->FillInfo(0, count, required.Get(id));
    } else {
      owned.Set(id, 1);
      GameMaster::SaveListUserItemCharacterShop();
      cell->FillInfo(1, 0, 1);
      GameMaster::LogEventAction("Ads_unlock_outfit_" + std::to_string(id));
    }
  }
}

// --- buying -------------------------------------------------------------------------------

void HomeController::ClickBuyItemShop(int itemId, int itemType, int price) {
  // Having exactly the price is enough. This check only picks the panel to show; no coins move
  // until BuyItemOk.
  if (GameMaster::UserCoin() < price) {
    SetShown(PanelNotEnoughCoin, true);
    return;
  }
  GameObject* panel = PanelConfirmBuyItem.Get();
  if (!panel) return;
  // Filled before the panel is activated, so it does not appear with the previous item.
  if (auto* confirm = panel->GetComponent<ConfirmBuyItem>()) confirm->FillItemInfo(itemId, itemType, price);
  panel->SetActive(true);
}

// Checks the coins again, since the balance may have changed while the confirmation was open, then
// pays, stores the item, equips it and redraws the lists. Both outcomes close the panel.
void HomeController::BuyItemOk(int itemId, int itemType, int price) {
  PlaySoundClick();
  if (GameMaster::UserCoin() < price) {
    SetShown(PanelConfirmBuyItem, false);
    return;
  }
  const bool outfit = itemType == kItemTypeOutfit;
  const bool owned = outfit ? GameMaster::CheckCharHave(itemId) : GameMaster::CheckGunHave(itemId);
  // An item already owned costs nothing: a second confirmation just closes the panel.
  if (!owned) {
    const SignedPrefs::Batch batch;  // the coins are paid and the item is owned, or neither
    // With 1500 coins and a price of 1000 this leaves 500. The label is refreshed right after, as
    // it does not follow the profile by itself.
    GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), -price));
    UpdateUserCoin();
    if (outfit) {
      // The 1 lasts only until SetOutfitEquipped replaces it with 2; that call also saves the
      // list, so no separate save is needed here.
      GameMaster::ListUserItemCharacterShop().Set(itemId, 1);
      SetOutfitEquipped(itemId);
      FillListItemCharacterOnShop();
      GameMaster::LogEventAction("Buy_item_outfit_" + std::to_string(itemId));
    } else {
      GameMaster::AppendItemGunShop(itemId);
      SetGunEquipped(itemId);
      FillListItemGunOnShop();
      GameMaster::LogEventAction("Buy_item_gun_" + std::to_string(itemId));
    }
    ShowBuySuccessEff(itemType);
    if (GameController* controller = level()) controller->PlaySoundHitCoin();
  }
  SetShown(PanelConfirmBuyItem, false);
}

void HomeController::BuyItemCancel() {
  PlaySoundClick();
  SetShown(PanelConfirmBuyItem, false);
}

// Purely decorative: without the player base or a known effect template it does nothing, and the
// purchase stands.
void HomeController::ShowBuySuccessEff(int type) {
  GameObject* base = PlayerBase.Get();
  if (!base || buySuccessEff.empty() || !engine().HasTemplate(buySuccessEff)) return;
  const Vector3 at = base->transform().position() + (type == kItemTypeGun ? kGunEffectOffset : kOutfitEffectOffset);
  if (GameObject* effect = engine().Instantiate(buySuccessEff, at, Quaternion::identity())) {
    engine().Destroy(effect, kBuyEffectSeconds);
  }
}

// --- equipping ----------------------------------------------------------------------------

/// The outfit becomes the equipped one and the character is rebuilt in the shop pose.
void HomeController::SetOutfitEquipped(int charId) {
  const SignedPrefs::Batch batch;  // the equipped id and the list agree after any kill
  // The current id is stored before EquipCharacter, which is passed no id of its own.
  GameMaster::SetCurrCharacterId(charId);
  if (GameController* controller = level()) {
    controller->EquipCharacter();
    controller->PlayerChangeToInShop();
  }
  // Set after the character is rebuilt, so the shop size applies to the new one.
  SetCharacterScale(kShopCharacterScale);
  IdMap& owned = GameMaster::ListUserItemCharacterShop();
  // Must come before the new 2 is set, or that would be reset as well. With {1: 2, 4: 1} and
  // outfit 4 the list becomes {1: 1, 4: 1} and then {1: 1, 4: 2}, so a single entry is equipped.
  UnequipAll(owned);
  owned.Set(charId, 2);
  GameMaster::SaveListUserItemCharacterShop();
}

// Does not check ownership: writing 2 makes any id count as owned, so callers must check or add
// the gun first. It does not redraw the cells either; callers do that afterwards.
void HomeController::SetGunEquipped(int gunId) {
  const SignedPrefs::Batch batch;
  GameMaster::SetCurrGunId(gunId);
  if (GameController* controller = level()) controller->EquipNewGun();
  IdMap& owned = GameMaster::ListUserItemGunShop();
  UnequipAll(owned);
  owned.Set(gunId, 2);
  GameMaster::SaveListUserItemGunShop();
}

// The price is unused, because using an item costs nothing.
void HomeController::ClickUseItemShop(int itemId, int itemType, int /*price*/) {
  if (itemType == kItemTypeOutfit) {
    // Needed because SetOutfitEquipped would otherwise hand out an outfit the player does not
    // have.
    if (!GameMaster::CheckCharHave(itemId)) return;
    SetOutfitEquipped(itemId);
    // Both lists are redrawn, as the outfit just taken off may have its cell in either one.
    RefreshCoinCharCells();
    UpdateListCharAds();
    GameMaster::LogEventAction("Use_outfit_" + std::to_string(itemId));
    return;
  }
  if (!GameMaster::CheckGunHave(itemId)) return;
  SetGunEquipped(itemId);
  RefreshCoinGunCells();
  UpdateListGunAds();
  GameMaster::LogEventAction("Use_gun_" + std::to_string(itemId));
}

// Same steps as the gun branch of ClickUseItemShop, reached from an advert cell.
void HomeController::ClickUseItemGunAds(int itemId) {
  if (!GameMaster::CheckGunHave(itemId)) return;
  SetGunEquipped(itemId);
  UpdateListGunAds();
  RefreshCoinGunCells();
  GameMaster::LogEventAction("Use_gun_" + std::to_string(itemId));
}

void HomeController::ClickUseItemCharAds(int itemId) {
  if (!GameMaster::CheckCharHave(itemId)) return;
  SetOutfitEquipped(itemId);
  UpdateListCharAds();
  RefreshCoinCharCells();
  GameMaster::LogEventAction("Use_outfit_" + std::to_string(itemId));
}

// Needs no ownership and leaves the owned list as it is, so items not yet bought can be tried.
void HomeController::ClickPreviewGun(int gunId) {
  previewGunId = gunId;
  if (GameController* controller = level()) controller->PreviewTmpGun(gunId);
}

void HomeController::ClickPreviewChar(int charId) {
  previewCharId = charId;
  if (GameController* controller = level()) {
    controller->PreviewTmpChar(charId);
    controller->PlayerChangeToInShop();
  }
  // As in SetOutfitEquipped, the scale follows the change of character.
  SetCharacterScale(kShopCharacterScale);
}

void HomeController::ShowPopupGunInfo(int id) {
  GameObject* panel = PanelGunInfo.Get();
  if (!panel) return;
  const GunItemInfo gun = GameMaster::GetGunItemInfo(id);
  // The namespace is spelled out because the member PanelGunInfo hides the class of the same name
  // inside this method.
  if (auto* info = panel->GetComponent<tarvolo::PanelGunInfo>()) {
    info->FillData(id, gun.name, gun.path, gun.damage, gun.bullet, gun.accuracy);
  }
  panel->SetActive(true);
}

// --- unlocks from rewards -----------------------------------------------------------------

void HomeController::UnlockNewGun(int itemId, bool equip) {
  // A gun already owned ends the call here, so equip has no effect for it.
  if (GameMaster::CheckGunHave(itemId)) return;
  GameMaster::AppendItemGunShop(itemId);
  // Either branch redraws the gun lists, which also creates the cell of a gun that is not for
  // sale.
  if (equip) EquipNewGun(itemId);
  else FillListItemGunOnShop();
}

void HomeController::UnlockNewCharacter(int itemId, bool equip) {
  if (GameMaster::CheckCharHave(itemId)) return;
  GameMaster::AppendItemCharShop(itemId);
  if (equip) EquipNewChar(itemId);
  else FillListItemCharacterOnShop();
}

// For a gun already added to the profile; ownership is not checked here.
void HomeController::EquipNewGun(int itemId) {
  SetGunEquipped(itemId);
  FillListItemGunOnShop();
}

// Unlike SetOutfitEquipped it leaves the shop pose and scale alone, and it redraws the cells
// itself. The batch holds the list and the current id together, since they are written at separate
// steps.
void HomeController::EquipNewChar(int itemId) {
  const SignedPrefs::Batch batch;
  IdMap& owned = GameMaster::ListUserItemCharacterShop();
  UnequipAll(owned);
  owned.Set(itemId, 2);
  GameMaster::SaveListUserItemCharacterShop();
  FillListItemCharacterOnShop();
  GameMaster::SetCurrCharacterId(itemId);
  if (GameController* controller = level()) controller->EquipCharacter();
}

void HomeController::ShowConfirmEquipGun(int gunId) {
  GameObject* panel = PanelConfirmEquipGun.Get();
  if (!panel) return;
  if (auto* confirm = panel->GetComponent<ConfirmEquipGun>()) confirm->FillInfo(gunId);
  panel->SetActive(true);
  // The panel's own buttons release this hold, passing the same game object, so each way of
  // closing it must call ReleasePause.
  HoldPause(PanelConfirmEquipGun);
}

void HomeController::ShowConfirmEquipOutfit(int charId) {
  GameObject* panel = PanelConfirmEquipOutfit.Get();
  if (!panel) return;
  if (auto* confirm = panel->GetComponent<ConfirmEquipOutfit>()) confirm->FillInfo(charId);
  panel->SetActive(true);
  HoldPause(PanelConfirmEquipOutfit);
}

// --- adverts ------------------------------------------------------------------------------

void HomeController::ShowAdsRewardForGun(int gunId) { GameController::ShowAdsRewardForGun(gunId); }

// Only starts the advert; the unlock itself is decided in UpdateListCharAds. The call is static,
// so it does not go through level().
void HomeController::ShowAdsRewardForChar(int charId) { GameController::ShowAdsRewardForChar(charId); }

}  // namespace tarvolo
