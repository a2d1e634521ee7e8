/*
 * Builds the pieces thrown off a hit from two tables of start points and speed ranges. Both spawn
 * functions pass table rows by index to Throw, which creates a piece, gives it a random size and
 * velocity and schedules its removal. The first rows are thrown at every hit, and one draw from 0
 * to 9 decides whether the last two join them. A wall also gets a mark, created before its debris.
 */
#include "level/impact_effects.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

namespace tarvolo {

namespace {

constexpr float kPieceOffset = 0.21f;

/// A float range [min, max]; equal ends give a fixed value without drawing.
struct Span {
  float min = 0;
  float max = 0;
  float Draw(Random& random) const { return min == max ? min : random.Range(min, max); }
};

/// Where one piece starts (at the hit, or just above or in front of it) and how it flies.
enum class Start { AtHit, Above, InFront };
struct Piece {
  Start start;
  Span alongNormal;
  Span up;
};

Vector3 StartOf(Start start, Vector3 posHit, Vector3 forw) {
  switch (start) {
    case Start::AtHit: return posHit;
    case Start::Above: return posHit + Vector3::up() * kPieceOffset;
    case Start::InFront: return posHit + forw * kPieceOffset;
  }
  return posHit;
}

void Throw(Engine& engine, const std::string& path, const Piece& piece, Span scale, Vector3 posHit, Vector3 forw,
           Vector3 dirRight) {
  // An empty path turns the effect off before a piece is created.
  if (path.empty()) return;
  GameObject* object = engine.Instantiate(path, StartOf(piece.start, posHit, forw), Quaternion::identity());
  if (!object) return;
  Random& random = engine.random();
  object->SetActive(true);
  const float size = scale.Draw(random);
  object->transform().SetLocalScale(Vector3(size, size, size));
  // The speeds off the surface, up and sideways are drawn apart; the sideways part runs from -3 to
  // 3, so pieces spread to both sides of the hit.
  const Vector3 velocity = forw * piece.alongNormal.Draw(random) + Vector3::up() * piece.up.Draw(random) +
                           dirRight * random.Range(-3.0f, 3.0f);
  if (auto* body = object->GetComponent<Rigidbody>()) body->velocity = velocity;
  engine.Destroy(object, kImpactPieceLifetime);
}

constexpr Piece kDroplets[] = {
    {Start::AtHit, {8, 12}, {0, 0}},     {Start::Above, {8, 12}, {12, 16}},  {Start::InFront, {8, 12}, {18, 22}},
    {Start::InFront, {8, 12}, {2, 4}},   {Start::InFront, {8, 12}, {5, 20}}, {Start::InFront, {8, 12}, {15, 18}},
    {Start::InFront, {8, 12}, {5, 8}},
};
constexpr Span kDropletScale{0.15f, 0.3f};

// The last two rows have equal ends, so they fly off at fixed speeds and vary only in size and
// sideways drift.
constexpr Piece kDebris[] = {
    {Start::AtHit, {12, 17}, {0, 0}},   {Start::Above, {8, 12}, {15, 25}}, {Start::InFront, {10, 14}, {4, 6}},
    {Start::InFront, {13, 13}, {20, 20}}, {Start::InFront, {16, 16}, {17, 17}},
};
constexpr Span kDebrisScale{0.1f, 0.25f};

}  // namespace

void SpawnBloodDroplets(Engine& engine, const std::string& dropletTemplate, Vector3 posHit, Vector3 forw,
                        Vector3 dirRight) {
  auto drop = [&](int index) {
    Throw(engine, dropletTemplate, kDroplets[index], kDropletScale, posHit, forw, dirRight);
  };
  for (int index = 0; index < 5; ++index) drop(index);
  const int extra = engine.random().Range(0, 10);
  // A draw of 7 gives six droplets, 8 or 9 gives seven, and the lower draws leave five.
  if (extra >= 7) drop(5);
  if (extra >= 8) drop(6);
}

void SpawnWallImpact(Engine& engine, const std::string& impactTemplate, const std::string& debrisTemplate,
                     Vector3 posHit, Vector3 forw, Vector3 dirRight) {
  GameObject* mark =
      impactTemplate.empty() ? nullptr : engine.Instantiate(impactTemplate, posHit, Quaternion::identity());
  // A missing mark does not stop the debris.
  if (mark) {
    mark->transform().SetForward(forw);
    engine.Destroy(mark, kWallImpactLifetime);
  }
  auto scatter = [&](int index) {
    Throw(engine, debrisTemplate, kDebris[index], kDebrisScale, posHit, forw, dirRight);
  };
  const int extra = engine.random().Range(0, 10);
  for (int index = 0; index < 3; ++index) scatter(index);
  // 7 or 8 gives four pieces and only 9 gives five.
  if (extra >= 7) scatter(3);
  if (extra >= 9) scatter(4);
}

}  // namespace tarvolo
