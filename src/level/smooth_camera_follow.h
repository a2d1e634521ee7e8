// The level camera's follower. On the home screen the camera keeps a fixed offset from the
// target's projection onto the diagonal (-1, 0, 1) through the origin, along which every road
// climbs: running along the road moves the view, stepping across it does not. While a level is
// played it frames the fight instead: it closes in until the characters read clearly and keeps
// the point halfway between the player and the post of its fight a little below the middle of
// the view, so that the character stands low, the enemy stays clear of the top bar, and a road
// that bends across the diagonal keeps both in view.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class SmoothCameraFollow : public Component {
  TARVOLO_COMPONENT(SmoothCameraFollow)

 public:
  /// The view of the home screen: 19 right, 14 up and 19 back of the followed point, which
  /// puts that point 1.3 units above the middle of the view.
  static constexpr Vector3 kOffset{19, 14, -19};
  /// The level camera's up direction (it looks 30 degrees down along the diagonal).
  static constexpr Vector3 kViewUp{-0.35355339f, 0.8660254f, 0.35355339f};
  /// Half the view's height while a level is played, whatever the screen: a character then
  /// stands more than a tenth of the screen tall, and a fight up a long slope still fits.
  static constexpr float kFightOrthographicSize = 4.6f;
  /// How far above the framed point the middle of the fight's view is, as a share of the
  /// view's half height (the top bar covers the top of the screen), plus the half of a
  /// character's height, since the framed point lies at the characters' feet.
  static constexpr float kFightViewAbove = 0.175f;
  static constexpr float kCharacterHalfHeight = 0.6f;
  static constexpr float kEase = 2;
  /// A fight's view eases faster and leads a running character by what the easing would
  /// make it trail, so that the view has settled when the character reaches its stop.
  static constexpr float kFightEase = 3;
  static constexpr float kMaxLeadSpeed = 20;

  Handle<GameObject> target;
  /// The target's bearing from the diagonal, its horizontal distance from the origin, and its
  /// coordinate along the diagonal.
  float alpha = 0;
  float HH = 0;
  float h = 0;
  /// The target's point on the diagonal, at the target's height.
  Vector3 tmp;

  void SetTarget(GameObject* newTarget) { target = newTarget; }
  void LateUpdate() override;

 private:
  /// Where the camera heads for on the home screen (and in the duel).
  Vector3 HomeView(Vector3 followed);
  /// Where it heads for in a level: the fight framed.
  Vector3 FightView(Vector3 followed, Vector3 velocity) const;
  /// Whether a level is being played.
  bool InFight() const;
  /// Eases the camera's size towards the fight's or the home screen's.
  void EaseSize(bool fight);
  /// How fast the target moved since the last frame (capped: teleports are not runs).
  Vector3 TargetVelocity(Vector3 followed);

  const GameObject* lastTarget_ = nullptr;
  Vector3 lastPosition_;
};

}  // namespace tarvolo
