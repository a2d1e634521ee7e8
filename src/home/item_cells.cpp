/*
 * Draws the state of shop items and forwards button presses to the home screen controller. State
 * flows in through FillInfo, which switches backgrounds, buttons and labels, and presses flow out
 * through the On... methods with the stored item id. Cells change nothing in the profile
 * themselves: the controller applies the rule and then calls FillInfo again. The confirmation
 * panels work alike, but must be filled before they are shown, because their buttons act on the
 * item stored last.
 */
#include "home/item_cells.h"

#include <algorithm>
#include <cstdio>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// For the icon of a reward gun not yet owned; FillInfo sets white again once it is.
constexpr Color kLockedRewardTint{0.1f, 0.1f, 0.1f, 1};

// May be null, so each caller checks it; a press without a home screen then does nothing.
HomeController* Home() { return HomeController::staticScript(); }

void PlayClick() {
  if (HomeController* home = Home()) home->PlaySoundClick();
}

/// The translated "LEVEL UNLOCK" with the level in place of {0}.
std::string LevelUnlockText(int level) {
  std::string format = GameMaster::TranslateLanguage("LEVEL UNLOCK");
  const std::size_t slot = format.find("{0}");
  // A translation without the placeholder is shown as it is, without the level. Otherwise the 3
  // characters of "{0}" are replaced: "LEVEL {0}" with 5 gives "LEVEL 5".
  if (slot == std::string::npos) return format;
  return format.replace(slot, 3, std::to_string(level));
}

/// Shows the level label when the player is below the gun's level; true when locked.
bool ShowLevelLock(int gunId, const Handle<GameObject>& label, const Handle<Text>& labelText) {
  const int required = GameMaster::GetGunItemInfo(gunId).levelRequired;
  // Reaching the level is enough: with 5 required, level 4 is locked and level 5 is not.
  const bool locked = GameMaster::UserLevel() < required;
  SetShown(label, locked);
  if (locked) SetText(labelText, LevelUnlockText(required));
  return locked;
}

// Damage is shown as the total of all bullets: 10 damage with 5 bullets reads 50, and the hit
// field reads 5.
void WriteStats(const Handle<Text>& damageText, const Handle<Text>& hitText, const Handle<Text>& accuracyText,
                int damage, int bullet, int accuracy) {
  SetText(damageText, std::to_string(damage * bullet));
  SetText(hitText, std::to_string(bullet));
  SetText(accuracyText, std::to_string(accuracy));
}

void SetIcon(const Handle<Image>& image, std::string sprite) {
  // The sprite is taken by value and moved, as callers pass freshly built paths.
  if (Image* target = image.Get()) target->sprite = std::move(sprite);
}

}  // namespace

std::string GunIconPath(int gunId) { return "GunIconSmall/Gun_Icon_" + GameMaster::GetGunItemInfo(gunId).path; }

std::string CharIconPath(int charId) {
  char number[8];
  // Pads to at least three digits: 7 gives "007" and 12 gives "012". snprintf keeps within the 8
  // bytes and always ends the string.
  std::snprintf(number, sizeof number, "%03d", charId);
  return std::string("Char_Icon/Char_Icon_") + number;
}

// --- ItemCell -----------------------------------------------------------------------------

void ItemCell::OnClickUse() {
  // The sound is played here for each kind of cell; Use, supplied by the subclass, only forwards
  // the item.
  PlayClick();
  Use();
}

void ItemCell::OnClickPreview() {
  PlayClick();
  HomeController* home = Home();
  if (!home) return;
  // Any type other than gun is treated as an outfit.
  if (itemType == kItemTypeGun) home->ClickPreviewGun(itemId);
  else home->ClickPreviewChar(itemId);
}

// The use button and the using label exclude each other, so an equipped item cannot be chosen
// again.
void ItemCell::ShowOwned(bool equipped) {
  SetShown(bgDefault, false);
  SetShown(bgActive, !equipped);
  SetShown(btnUse, !equipped);
  SetShown(bgUsing, equipped);
  SetShown(txtUsing, equipped);
}

// Resets each element ShowOwned may have shown, so a cell can go back from owned without
// leftovers.
void ItemCell::ShowNotOwnedBackground() {
  SetShown(bgDefault, true);
  SetShown(bgActive, false);
  SetShown(bgUsing, false);
  SetShown(btnUse, false);
  SetShown(txtUsing, false);
}

// --- coin cells ---------------------------------------------------------------------------

const MethodTable& ItemShopController::Methods() {
  // Built on the first call and kept. OnClickUse and OnClickPreview come from ItemCell, which has
  // no table of its own, so each cell class lists them.
  static const MethodTable table = MethodTable()
                                       .Add("OnClickBuy", &ItemShopController::OnClickBuy)
                                       .Add("OnClickUse", &ItemShopController::OnClickUse)
                                       .Add("OnClickShowInfo", &ItemShopController::OnClickShowInfo)
                                       .Add("OnClickPreview", &ItemShopController::OnClickPreview);
  return table;
}

// Redraws the whole cell from the state: 0 not owned, 2 equipped, any other value owned. Each
// element is set both on and off, so the result does not depend on what was shown before.
void ItemShopController::FillInfo(int state) {
  // White is written in the other cases so that the tint goes away when the gun is won.
  if (Image* icon = imgIcon.Get()) icon->color = itemType == kItemTypeGun && state == 0 && itemReward == 1 ? kLockedRewardTint : Color::white();
  SetText(txtPrice, std::to_string(price));
  if (state != 0) {
    SetShown(btnBuy, false);
    SetShown(txtReward, false);
    SetShown(LevelRequired, false);
    ShowOwned(state == 2);
    return;
  }
  const bool rewardOnly = itemReward != 0;
  SetShown(txtReward, rewardOnly);
  // ShowLevelLock runs only for guns on sale, where it also shows or hides the label; the next
  // line hides the label for the cells it skipped.
  const bool locked = !rewardOnly && itemType == kItemTypeGun && ShowLevelLock(itemId, LevelRequired, TxtLevelRequired);
  if (rewardOnly || itemType != kItemTypeGun) SetShown(LevelRequired, false);
  // A gun needing level 5 has no buy button at level 4; a reward item has none at any level.
  SetShown(btnBuy, !rewardOnly && !locked);
  ShowNotOwnedBackground();
}

void ItemShopController::SetParams(int damage, int bullet, int accuracy) {
  WriteStats(txtDamageVal, txtHitVal, txtAccuVal, damage, bullet, accuracy);
}

void ItemShopController::OnClickBuy() {
  PlayClick();
  if (HomeController* home = Home()) home->ClickBuyItemShop(itemId, itemType, price);
}

void ItemShopController::OnClickShowInfo() {
  PlayClick();
  if (HomeController* home = Home()) home->ShowPopupGunInfo(itemId);
}

// Goes through the virtual Use, so the click sound has already been played by OnClickUse.
void ItemShopController::Use() {
  if (HomeController* home = Home()) home->ClickUseItemShop(itemId, itemType, price);
}

const MethodTable& ItemCharShopController::Methods() {
  // Starts from the parent's table, so the outfit cell answers to the same button names without
  // listing them again.
  static const MethodTable table = MethodTable(&ItemShopController::Methods());
  return table;
}

// --- advert cells -------------------------------------------------------------------------

const MethodTable& ItemGunAdsController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("OnClickWatchAds", &ItemGunAdsController::OnClickWatchAds)
                                       .Add("OnClickUse", &ItemGunAdsController::OnClickUse)
                                       .Add("OnClickShowInfo", &ItemGunAdsController::OnClickShowInfo)
                                       .Add("OnClickPreview", &ItemGunAdsController::OnClickPreview);
  return table;
}

// An owned item returns before ads and max are used, so their values do not matter then.
void ItemGunAdsController::FillInfo(int state, int ads, int max) {
  if (state != 0) {
    SetShown(btnWatch, false);
    SetShown(txtWatchAds, false);
    SetShown(LevelRequired, false);
    ShowOwned(state == 2);
    return;
  }
  // For outfits the level is not looked up at all, and the label is hidden on the next line
  // instead.
  const bool locked = HasLevelLock() && ShowLevelLock(itemId, LevelRequired, TxtLevelRequired);
  if (!HasLevelLock()) SetShown(LevelRequired, false);
  SetShown(btnWatch, !locked);
  if (Text* count = txtWatchAds.Get()) {
    count->gameObject().SetActive(!locked);
    // The count is capped at the maximum: 5 of 4 is shown as "4/4". It is written even while
    // hidden by the level lock.
    count->text = std::to_string(std::min(ads, max)) + "/" + std::to_string(max);
  }
  ShowNotOwnedBackground();
}

void ItemGunAdsController::SetParams(int damage, int bullet, int accuracy) {
  WriteStats(txtDamageVal, txtHitVal, txtAccuVal, damage, bullet, accuracy);
}

// Only asks for the advert; the cell changes when the controller next calls FillInfo.
void ItemGunAdsController::OnClickWatchAds() {
  PlayClick();
  HomeController* home = Home();
  if (!home) return;
  if (itemType == kItemTypeGun) home->ShowAdsRewardForGun(itemId);
  else home->ShowAdsRewardForChar(itemId);
}

void ItemGunAdsController::OnClickShowInfo() {
  PlayClick();
  if (HomeController* home = Home()) home->ShowPopupGunInfo(itemId);
}

// One class serves both item types, so the type picks the controller method here.
void ItemGunAdsController::Use() {
  HomeController* home = Home();
  if (!home) return;
  if (itemType == kItemTypeGun) home->ClickUseItemGunAds(itemId);
  else home->ClickUseItemCharAds(itemId);
}

const MethodTable& ItemCharAdsController::Methods() {
  static const MethodTable table = MethodTable(&ItemGunAdsController::Methods());
  return table;
}

// --- panels -------------------------------------------------------------------------------

const MethodTable& ConfirmBuyItem::Methods() {
  static const MethodTable table =
      MethodTable().Add("OnClickBuy", &ConfirmBuyItem::OnClickBuy).Add("OnClickCancel", &ConfirmBuyItem::OnClickCancel);
  return table;
}

// Keeps the id, type and price, so the buy button passes on exactly what the panel shows.
void ConfirmBuyItem::FillItemInfo(int id, int type, int cost) {
  itemId = id;
  itemType = type;
  price = cost;
  SetText(txtPrice, std::to_string(cost));
  const bool gun = type == kItemTypeGun;
  if (Image* icon = imgGunIcon.Get()) {
    // Both icons are switched each time because the panel is reused: after an outfit, a gun must
    // hide the outfit's icon.
    icon->gameObject().SetActive(gun);
    if (gun) icon->sprite = GunIconPath(id);
  }
  if (Image* icon = imgCharIcon.Get()) {
    icon->gameObject().SetActive(!gun);
    if (!gun) icon->sprite = CharIconPath(id);
  }
}

// Plays no click and does not hide the panel, since BuyItemOk does both; OnClickCancel relies on
// BuyItemCancel likewise.
void ConfirmBuyItem::OnClickBuy() {
  if (HomeController* home = Home()) home->BuyItemOk(itemId, itemType, price);
}

void ConfirmBuyItem::OnClickCancel() {
  if (HomeController* home = Home()) home->BuyItemCancel();
}

const MethodTable& ConfirmEquipGun::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("OnClickEquipGun", &ConfirmEquipGun::OnClickEquipGun)
                                       .Add("OnClickClose", &ConfirmEquipGun::OnClickClose);
  return table;
}

// Must run before the panel is shown, as OnClickEquipGun equips the id stored here.
void ConfirmEquipGun::FillInfo(int id) {
  gunId = id;
  SetText(txtGunName, GameMaster::GetGunItemInfo(id).name);
  SetIcon(imgGunIcon, GunIconPath(id));
}

void ConfirmEquipGun::OnClickEquipGun() {
  PlayClick();
  if (HomeController* home = Home()) {
    home->EquipNewGun(gunId);
    // Ends the hold taken by ShowConfirmEquipGun, which is tied to this same game object.
    home->ReleasePause(Handle<GameObject>(&gameObject()));
  }
  gameObject().SetActive(false);
}

// Declining changes nothing about the gun, but the pause still has to be released.
void ConfirmEquipGun::OnClickClose() {
  PlayClick();
  if (HomeController* home = Home()) home->ReleasePause(Handle<GameObject>(&gameObject()));
  gameObject().SetActive(false);
}

const MethodTable& ConfirmEquipOutfit::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("OnClickEquip", &ConfirmEquipOutfit::OnClickEquip)
                                       .Add("OnClickClose", &ConfirmEquipOutfit::OnClickClose);
  return table;
}

// The outfit panel has no name text, so only the id and the icon are set.
void ConfirmEquipOutfit::FillInfo(int id) {
  charId = id;
  SetIcon(imgCharIcon, CharIconPath(id));
}

// Same order as for guns: equip, release the pause, then hide the panel.
void ConfirmEquipOutfit::OnClickEquip() {
  PlayClick();
  if (HomeController* home = Home()) {
    home->EquipNewChar(charId);
    home->ReleasePause(Handle<GameObject>(&gameObject()));
  }
  gameObject().SetActive(false);
}

void ConfirmEquipOutfit::OnClickClose() {
  PlayClick();
  if (HomeController* home = Home()) home->ReleasePause(Handle<GameObject>(&gameObject()));
  gameObject().SetActive(false);
}

const MethodTable& PanelGunInfo::Methods() {
  static const MethodTable table = MethodTable().Add("OnClickClose", &PanelGunInfo::OnClickClose);
  return table;
}

// The caller has already looked the gun up, so the id is not needed. Damage is the total here as
// well, matching the cell's figure.
void PanelGunInfo::FillData(int /*id*/, const std::string& name, const std::string& path, int damage, int bullet,
                            int accuracy) {
  SetIcon(imgIcon, "GunIconSmall/Gun_Icon_" + path);
  SetText(txtName, name);
  SetText(txtDamage, std::to_string(damage * bullet));
  SetText(txtBullet, std::to_string(bullet));
  SetText(txtAccuracy, std::to_string(accuracy));
}

// No pause to release, because ShowPopupGunInfo takes none.
void PanelGunInfo::OnClickClose() {
  PlayClick();
  gameObject().SetActive(false);
}

}  // namespace tarvolo
