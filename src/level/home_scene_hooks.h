// What the level controller tells the home screen that shares its scene. The home screen's
// controller implements it; the level finds it on the object its `scriptHomeController`
// field names, and does without when there is none.
#pragma once

namespace tarvolo {

class GameObject;

class HomeSceneHooks {
 public:
  virtual ~HomeSceneHooks() = default;
  /// A player's character has just been created (scene start, outfit preview, armory).
  virtual void SetPlayerInScene(GameObject& character) = 0;
  /// The game-over panel's armory button: the armory opens at once, over the lost level.
  virtual void OpenArmoryInGameOver() = 0;
  virtual void SetIsOpenFromGameOver(bool value) = 0;
  /// An unlock advert counted: the shop's advert rows show the new count (and grant the item
  /// that reached its target).
  virtual void UpdateListGunAds() = 0;
  virtual void UpdateListCharAds() = 0;
  virtual void HidePanelNotEnoughCoin() = 0;
};

}  // namespace tarvolo
