/*
 * Spawns particles in a cone around the object's forward and moves them until their lifetime ends.
 * Play starts emission with a burst, and LateUpdate then ages and moves what exists before adding
 * new particles, so those begin at age zero. Stopping ends emission only; particles already out
 * live on unless cleared.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& ParticleEmitter::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("Play", &ParticleEmitter::Play)
                                       .Add("Stop", &ParticleEmitter::Stop)
                                       .Add("Clear", &ParticleEmitter::Clear);
  return table;
}

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  playing_ = true;
  playTime_ = 0;
  emissionDebt_ = 0;
  Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  for (int index = 0; index < count; ++index) Spawn();
}

void ParticleEmitter::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& draw = random();
  // Uniform over the cap of directions within spreadAngle of forward.
  float cosSpread = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Drawing the cosine evenly, not the angle, gives equal areas equal chances; a spread of 60
  // degrees draws from 0.5 to 1.
  float cosTheta = draw.Range(cosSpread, 1.0f);
  float sinTheta = std::sqrt(std::fmax(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = draw.Range(0.0f, 2.0f * Mathf::PI);
  Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

  Particle particle;
  particle.position = transform().position();
  particle.velocity = transform().rotation() * local * (speed * (1.0f + speedVariation * draw.Range(-1.0f, 1.0f)));
  // The floor keeps lifetime above zero, which ColorOf and SizeOf divide by.
  particle.lifetime = std::fmax(0.01f, lifetime * (1.0f - lifetimeVariation * draw.value()));
  particle.rotation = draw.Range(0.0f, 360.0f);
  particles_.push_back(particle);
}

void ParticleEmitter::LateUpdate() {
  const float dt = time().deltaTime;
  std::erase_if(particles_, [dt](Particle& particle) {
    particle.age += dt;
    return particle.age >= particle.lifetime;
  });
  // Clamped so that strong drag or a long step stops a particle rather than reversing it.
  const float keep = std::fmax(0.0f, 1.0f - drag * dt);
  for (Particle& particle : particles_) {
    particle.velocity.y -= gravity * dt;
    particle.velocity *= keep;
    particle.position += particle.velocity * dt;
  }

  if (!playing_) return;
  playTime_ += dt;
  // Fractions carry over between steps: 2.5 due emits 2 and leaves 0.5 for the next.
  emissionDebt_ += emissionRate * dt;
  int due = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(due);
  Emit(due);
  if (playTime_ < duration) return;
  if (loop) {
    playTime_ = std::fmod(playTime_, std::fmax(duration, 0.001f));
    Emit(burstCount);
  } else {
    playing_ = false;
  }
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
  return Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
  return Mathf::Lerp(startSize, endSize, particle.age / particle.lifetime);
}

}  // namespace tarvolo
