// The physics of one engine: colliders, rigid bodies, the layer collision matrix, trigger
// contacts and ray casts. Each physics step:
//   1. takes every collider where its object is now, and where it was at the last step;
//   2. moves the dynamic bodies by velocity and gravity, stopping them on solid colliders;
//   3. finds the trigger contacts along each collider's path since the last step, so a fast
//      or code-moved object cannot pass through a thin one between two steps;
//   4. reports the contacts that began (in the order they began along the paths) and ended.
// Contacts are reported after the whole step has been worked out. Colliders created in a
// contact take part from the next step; objects destroyed in one go when the step is over
// (the engine defers Destroy). Once an object's destruction is due, or its collider is
// disabled, its remaining contacts of the step are not reported, so a coin touched by two
// colliders of the player in one step is collected once.
//
// Sweeps: a collider is swept from where it was at the last step to where it is now, however
// it got there (its body's velocity, MovePosition, or code setting its transform). A new
// collider, one that jumped further than `maxSweepDistance`, or one of an object passed to
// Teleported, is placed where it is without a sweep.
//
// Which contacts count: two colliders on layers that collide (see IgnoreLayerCollision), at
// least one of them a trigger, not on the same object and not of the same rigid body. No
// rigid body is needed. OnTriggerEnter(other) / OnTriggerExit(other) go to the enabled
// components of the collider's object and, when the collider belongs to a rigid body on an
// object above it, to the components of that object as well. A contact whose collider is
// disabled, deactivated or destroyed ends without OnTriggerExit.
//
// Solid response is simple: a dynamic body (not kinematic) stops against solid colliders that
// are not themselves of a dynamic body, with friction and bounce; dynamic bodies pass through
// one another.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/resting_grid.h"
#include "engine/physics/shape.h"

namespace tarvolo {

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// A mask of the given layers: LayerMask({10, 11}) == 3072.
constexpr std::uint32_t LayerMask(std::initializer_list<int> layers) {
  std::uint32_t mask = 0;
  for (int layer : layers) mask |= 1u << (layer & 31);
  return mask;
}

enum class TriggerQuery { Include, Ignore };

struct RaycastHit {
  Vector3 point;
  /// Of the surface at the hit point, facing the ray's origin.
  Vector3 normal;
  float distance = 0;
  /// For the call that found it; keep a Handle<Collider> to hold on to it any longer.
  Collider* collider = nullptr;

  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

class PhysicsWorld : public EngineSystem {
 public:
  /// The engine's physics world, created on first use.
  static PhysicsWorld& Of(Engine& engine);

  Vector3 gravity{0, -9.81f, 0};
  /// A collider that moved further than this since the last step was placed, not swept.
  float maxSweepDistance = 20;

  // --- layers ----------------------------------------------------------------------------
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // --- queries ---------------------------------------------------------------------------
  /// The nearest collider on a layer of `layerMask` that a ray from `origin` along `direction`
  /// enters within `maxDistance`. Colliders where their objects are now; a ray starting
  /// inside a collider does not hit that one.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
               TriggerQuery triggers = TriggerQuery::Include) const;
  /// Every such collider, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                     TriggerQuery triggers = TriggerQuery::Include) const;

  /// The object's colliders are taken where they are at the next step, without sweeping
  /// them along the way from their last place (for a jump across the scene).
  void Teleported(GameObject& object);

  /// The enabled rigid body the collider belongs to: on its object or the nearest above it.
  Rigidbody* BodyOf(const Collider& collider) const;

  // --- the engine's frame ----------------------------------------------------------------
  void FixedStep(Engine& engine, float dt) override;

  // --- used by Collider and Rigidbody ----------------------------------------------------
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

 private:
  struct Entry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    WorldShape lastShape;  // where it was at the end of the last step
    int lastLayer = 0;
    bool lastTrigger = false;
    bool placed = false;   // has taken part in a step
    bool sweepReset = false;
    bool lastIsCurrent = false;  // lastShape is `shape` itself, not a body's move of it
    // The shape where the collider is now, kept while its pose and parameters stay the same.
    bool shapeKnown = false;
    std::uint64_t shapeVersion = 0;
    Collider::ShapeParams shapeParams{};
    WorldShape shape;
    Aabb lastBounds;  // of lastShape, while the collider rests in the grid
    // The collider's rigid body, kept while the hierarchy and the enabled bodies stay the same.
    Rigidbody* body = nullptr;
    std::uint64_t bodyHierarchyVersion = 0;
    std::uint64_t bodyEpoch = 0;
    int item = -1;  // its index in items_ during a step, -1 while it rests outside it
    bool inGrid = false;
    std::uint64_t queryStamp = 0;  // the grid query that last found it
  };
  /// One collider in the step being worked out.
  struct Item {
    Collider* collider;
    std::uint64_t serial;
    Rigidbody* body;   // null when static
    int bodyStep;      // index into bodySteps_ for a dynamic body, else -1
    bool changed;      // moved or changed since the last step, or new
    WorldShape start;  // where its sweep starts
    WorldShape end;    // where it is now (after the body moved, once it has)
    Aabb bounds;       // of the whole sweep, grown by a dynamic body's reach
    std::uint32_t entry;
  };
  /// A dynamic body in the step being worked out, with the solids it may run into.
  struct BodyStep {
    Rigidbody* body;
    Vector3 velocity;  // with gravity and forces of this step
    std::vector<std::uint32_t> items;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> solids;  // own item, other item
  };
  struct Contact {
    std::uint64_t firstSerial, secondSerial;  // firstSerial < secondSerial
    Handle<Collider> first, second;
    bool operator<(const Contact& other) const {
      return firstSerial != other.firstSerial ? firstSerial < other.firstSerial : secondSerial < other.secondSerial;
    }
  };
  struct ContactEvent {
    Handle<Collider> first, second;
    float fraction;  // how far along the step it began
  };

  bool LayersCollide(int layerA, int layerB) const { return (collisionMasks_[layerA & 31] >> (layerB & 31)) & 1u; }
  /// Where a ray meets the collider, if its layer and trigger flag let the ray see it.
  bool RayHit(Entry& entry, Vector3 origin, Vector3 unit, float reach, std::uint32_t layerMask,
              TriggerQuery triggers, RaycastHit& hit) const;
  /// Works the entry's shape out again when its pose or parameters changed; true when it did.
  bool RefreshShape(Entry& entry) const;
  const WorldShape& ShapeNow(Entry& entry) const;
  Rigidbody* CachedBodyOf(Entry& entry);
  void GatherItems(float dt);
  std::uint32_t ItemOf(Entry& entry);
  void CarryRestingContacts();
  void FindPairs();
  void FindPairsWithResting();
  void ClassifyPair(std::uint32_t first, std::uint32_t second);
  void MoveBody(BodyStep& step, float dt);
  void FindContacts();
  void FinishStep();
  void Dispatch();
  void Deliver(const ContactEvent& event, bool begins);
  bool SendTo(Collider& self, Collider& other, bool begins);
  bool WasTouching(std::uint64_t serialA, std::uint64_t serialB) const;
  void RememberContact(const Item& first, const Item& second);
  void RememberContact(const Entry& first, const Entry& second);

  std::array<std::uint32_t, 32> collisionMasks_ = [] {
    std::array<std::uint32_t, 32> everything;
    everything.fill(kAllLayers);
    return everything;
  }();
  mutable std::vector<Entry> entries_;  // the shapes they keep are worked out on demand
  std::uint64_t nextSerial_ = 1;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOfObject_;
  std::vector<Rigidbody*> bodies_;  // in the order they were enabled
  std::uint64_t bodyEpoch_ = 1;     // changes whenever a body joins or leaves
  std::uint64_t stepCount_ = 0;
  /// The colliders at rest, which neither moved nor changed in the last step, by where they
  /// are: the pair search looks up only what is near the moving ones.
  RestingGrid grid_;

  // Scratch of one step, kept to avoid allocating every step.
  std::vector<Item> items_;
  std::vector<BodyStep> bodySteps_;
  std::size_t bodyStepCount_ = 0;
  std::vector<std::pair<float, std::uint32_t>> order_;  // items by the start of their bounds
  std::vector<std::uint32_t> activeMoving_;  // of the sweep: still open
  std::uint64_t queryCount_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> triggerPairs_;
  std::vector<Contact> contacts_;  // touching at the end of the last step, sorted
  std::vector<Contact> nextContacts_;
  std::vector<ContactEvent> beginEvents_;
  std::vector<ContactEvent> endEvents_;
};

}  // namespace tarvolo
