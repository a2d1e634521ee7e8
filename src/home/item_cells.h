// The shop's item cells and its small panels. A cell shows one item's state (not owned,
// owned, equipped) as its last FillInfo said; its buttons play the click sound and hand the
// item to the home screen controller, which owns every rule.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class GameObject;
class Image;
class Text;

inline constexpr int kItemTypeGun = 1;
inline constexpr int kItemTypeOutfit = 2;

/// "GunIconSmall/Gun_Icon_" + the gun's model path.
std::string GunIconPath(int gunId);
/// "Char_Icon/Char_Icon_" + the outfit id in three digits.
std::string CharIconPath(int charId);

/// What every cell has: the item, the three backgrounds and the use button.
class ItemCell : public Component {
 public:
  bool wantsUpdates() const override { return false; }
  void OnClickUse();
  void OnClickPreview();

  int itemId = 0;
  int itemType = kItemTypeGun;
  Handle<GameObject> btnUse;
  Handle<GameObject> txtUsing;
  Handle<GameObject> bgDefault;
  Handle<GameObject> bgActive;
  Handle<GameObject> bgUsing;
  Handle<Image> imgIcon;

 protected:
  /// Owned (1) or equipped (2): the use button or the using label.
  void ShowOwned(bool equipped);
  void ShowNotOwnedBackground();
  virtual void Use() = 0;
};

/// A coin cell: buy, use, preview, and for guns the stats, info and level lock.
class ItemShopController : public ItemCell {
  TARVOLO_COMPONENT(ItemShopController)

 public:
  void FillInfo(int state);
  void SetParams(int damage, int bullet, int accuracy);
  void OnClickBuy();
  void OnClickShowInfo();

  int price = 1000;
  int itemReward = 0;
  Handle<GameObject> btnBuy;
  Handle<GameObject> txtReward;
  Handle<GameObject> LevelRequired;
  Handle<Text> txtDamageVal;
  Handle<Text> txtAccuVal;
  Handle<Text> txtHitVal;
  Handle<Text> TxtLevelRequired;
  Handle<Text> txtPrice;

 protected:
  void Use() override;
};

/// A coin outfit cell (itemType 2): as the gun cell without the level lock, the stats and the tint.
class ItemCharShopController : public ItemShopController {
  TARVOLO_COMPONENT(ItemCharShopController)
};

/// An advert cell: watch, use, preview; for guns the stats, info and level lock.
class ItemGunAdsController : public ItemCell {
  TARVOLO_COMPONENT(ItemGunAdsController)

 public:
  void FillInfo(int state, int ads, int max);
  void SetParams(int damage, int bullet, int accuracy);
  void OnClickWatchAds();
  void OnClickShowInfo();

  int watchNumberMax = 4;
  Handle<GameObject> btnWatch;
  Handle<Text> txtWatchAds;
  Handle<GameObject> LevelRequired;
  Handle<Text> txtDamageVal;
  Handle<Text> txtAccuVal;
  Handle<Text> txtHitVal;
  Handle<Text> TxtLevelRequired;

 protected:
  void Use() override;
  /// False for outfits: no level lock.
  virtual bool HasLevelLock() const { return true; }
};

class ItemCharAdsController : public ItemGunAdsController {
  TARVOLO_COMPONENT(ItemCharAdsController)

 protected:
  bool HasLevelLock() const override { return false; }
};

/// The buy confirmation.
class ConfirmBuyItem : public Component {
  TARVOLO_COMPONENT(ConfirmBuyItem)

 public:
  bool wantsUpdates() const override { return false; }
  void FillItemInfo(int id, int type, int cost);
  void OnClickBuy();
  void OnClickCancel();

  int itemId = 0;
  int itemType = kItemTypeGun;
  int price = 0;
  Handle<Image> imgGunIcon;
  Handle<Image> imgCharIcon;
  Handle<Text> txtPrice;
};

/// The offer to equip a gun just won.
class ConfirmEquipGun : public Component {
  TARVOLO_COMPONENT(ConfirmEquipGun)

 public:
  bool wantsUpdates() const override { return false; }
  void FillInfo(int id);
  void OnClickEquipGun();
  void OnClickClose();

  int gunId = 0;
  Handle<Image> imgGunIcon;
  Handle<Text> txtGunName;
};

/// The offer to wear an outfit just won.
class ConfirmEquipOutfit : public Component {
  TARVOLO_COMPONENT(ConfirmEquipOutfit)

 public:
  bool wantsUpdates() const override { return false; }
  void FillInfo(int id);
  void OnClickEquip();
  void OnClickClose();

  int charId = 0;
  Handle<Image> imgCharIcon;
};

/// A gun's figures.
class PanelGunInfo : public Component {
  TARVOLO_COMPONENT(PanelGunInfo)

 public:
  bool wantsUpdates() const override { return false; }
  void FillData(int id, const std::string& name, const std::string& path, int damage, int bullet, int accuracy);
  void OnClickClose();

  Handle<Image> imgIcon;
  Handle<Text> txtName;
  Handle<Text> txtDamage;
  Handle<Text> txtBullet;
  Handle<Text> txtAccuracy;
};

}  // namespace tarvolo
