// A particle effect (dust, blood, sparks, fireworks). The emitter simulates its own particles
// in world space in LateUpdate, with scaled game time and the engine's random generator, so
// a headless run has the same particles as a windowed one and tests can count them. The
// renderer only draws `particles()`. An inactive emitter neither emits nor moves its
// particles (and is not drawn).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/mesh_look.h"

namespace tarvolo {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  ///< degrees about the view axis, for the renderer's billboards
};

class ParticleEmitter : public Component {
  TARVOLO_COMPONENT(ParticleEmitter)

 public:
  // Settings, as templates set them.
  bool playOnAwake = true;
  bool loop = true;
  /// Seconds of emission per play; a looping emitter starts again after each.
  float duration = 1;
  float emissionRate = 10;  ///< particles per second while playing
  int burstCount = 0;       ///< particles at once when a play starts
  float lifetime = 1;
  float lifetimeVariation = 0;  ///< 0 to 1, the part of `lifetime` drawn at random
  float speed = 2;
  float speedVariation = 0;  ///< 0 to 1
  /// Half angle in degrees of the cone around the object's forward that particles leave
  /// in; 180 sends them every way.
  float spreadAngle = 25;
  float gravity = 0;  ///< downward acceleration in units per second squared
  float drag = 0;     ///< share of the velocity lost per second
  Color startColor = Color::white();
  Color endColor = Color(1, 1, 1, 0);
  float startSize = 0.2f;
  float endSize = 0.2f;
  LookShape particleShape = LookShape::Cube;
  int maxParticles = 200;

  void Awake() override;
  void LateUpdate() override;

  /// Starts emitting (again, from the start of its duration), with the burst.
  void Play();
  /// Stops emitting; particles already out live on unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// Sends `count` particles at once.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Colour and size of a particle at its age.
  Color ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;

 private:
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;       // seconds since the current play started
  float emissionDebt_ = 0;   // fractional particles carried to the next frame
};

}  // namespace tarvolo
