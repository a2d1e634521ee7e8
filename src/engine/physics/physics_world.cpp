/*
 * Moves dynamic bodies, pushes them out of solid colliders, reports when triggers start or stop
 * being touched, and answers ray queries. Colliders live in one array of entries. Each fixed step
 * builds a list of items from those that changed or belong to a dynamic body, while the others
 * wait in a grid and join only when an item comes near. Bodies then move against the solids paired
 * with them, triggers are tested along the resulting paths, and the outcome is stored as the next
 * step's starting point before receivers are called.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvolo {

namespace {

constexpr float kBoundsMargin = 0.01f;
// Bounds the cost of a very fast body; once the cap is reached, sub-steps grow longer than half
// the thinnest part.
constexpr int kMaxSubsteps = 16;
constexpr int kPushIterations = 4;
/// Slower hits into a surface do not bounce, so resting bodies settle.
constexpr float kBounceThreshold = 1.0f;

/// Still in the world under the same registration and not on its way out: a contact of this
/// collider may be reported.
bool TakesPart(const Collider* collider, std::uint64_t serial) {
  // The serial tells registrations apart: a collider disabled and enabled again has a new one, so
  // an event recorded under the old serial no longer applies to it.
  if (!collider || serial == 0 || collider->worldSerial() != serial || collider->destroyRequested()) return false;
  const Engine& engine = collider->engine();
  if (engine.IsDestroyDue(*collider)) return false;
  // Destruction asked for on the object or on any ancestor rules the collider out as well, so the
  // walk goes up to the root.
  for (const Transform* current = &collider->transform(); current; current = current->parent()) {
    const GameObject& object = current->gameObject();
    if (object.destroyRequested() || engine.IsDestroyDue(object)) return false;
  }
  return true;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  // The world is created on first use, so the first collider enabled in an engine brings it into
  // being.
  if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return engine.AddSystem<PhysicsWorld>();
}

// --- layers ------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Only the low five bits count, which keeps the shifts below within 32 bits: layer 33 is treated
  // as layer 1. Both rows are written so that the table reads the same whichever layer comes
  // first.
  layerA &= 31;
  layerB &= 31;
  if (ignore) {
    collisionMasks_[layerA] &= ~(1u << layerB);
    collisionMasks_[layerB] &= ~(1u << layerA);
  } else {
    collisionMasks_[layerA] |= 1u << layerB;
    collisionMasks_[layerB] |= 1u << layerA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !LayersCollide(layerA, layerB); }

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  collider.world_ = this;
  collider.worldSerial_ = nextSerial_++;
  collider.worldIndex_ = entries_.size();
  Entry entry;
  entry.collider = &collider;
  entry.serial = collider.worldSerial_;
  entries_.push_back(entry);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  std::size_t index = collider.worldIndex_;
  // The grid is given the same bounds the collider was inserted with, which is why lastBounds must
  // not change while inGrid is set.
  if (entries_[index].inGrid) grid_.Erase(&collider, entries_[index].lastBounds);
  // The last entry fills the gap, so removal takes no shifting but changes the order of entries.
  // Removing index 1 of 4 moves entry 3 to index 1, and its collider must learn the new index or
  // later lookups would reach the wrong entry.
  if (index + 1 != entries_.size()) {
    entries_[index] = entries_.back();
    entries_[index].collider->worldIndex_ = index;
  }
  entries_.pop_back();
  collider.world_ = nullptr;
  collider.worldSerial_ = 0;
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  body.worldIndex_ = bodies_.size();
  bodies_.push_back(&body);
  bodyOfObject_[&body.gameObject()] = &body;
  // Any body joining or leaving may change which body is nearest to any collider, so the new epoch
  // makes every cached answer stale at once.
  ++bodyEpoch_;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body.world_ != this) return;
  std::size_t index = body.worldIndex_;
  if (index + 1 != bodies_.size()) {
    bodies_[index] = bodies_.back();
    bodies_[index]->worldIndex_ = index;
  }
  bodies_.pop_back();
  auto found = bodyOfObject_.find(&body.gameObject());
  // Another body on the same object may have taken over the table entry; it is erased only while
  // it still names this body.
  if (found != bodyOfObject_.end() && found->second == &body) bodyOfObject_.erase(found);
  body.world_ = nullptr;
  ++bodyEpoch_;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  if (bodyOfObject_.empty()) return nullptr;
  // Starts at the collider's own object, so a body there wins over one on a parent.
  for (const Transform* current = &collider.transform(); current; current = current->parent()) {
    auto found = bodyOfObject_.find(&current->gameObject());
    if (found != bodyOfObject_.end()) return found->second;
  }
  return nullptr;
}

Rigidbody* PhysicsWorld::CachedBodyOf(Entry& entry) {
  const std::uint64_t hierarchy = entry.collider->transform().hierarchyVersion();
  // The cached body, which may be null, holds only while no body has joined or left and the
  // transform's hierarchy version is the same; either change alone calls for a new walk.
  if (entry.bodyEpoch != bodyEpoch_ || entry.bodyHierarchyVersion != hierarchy) {
    entry.body = BodyOf(*entry.collider);
    entry.bodyEpoch = bodyEpoch_;
    entry.bodyHierarchyVersion = hierarchy;
  }
  return entry.body;
}

const WorldShape& PhysicsWorld::ShapeNow(Entry& entry) const {
  RefreshShape(entry);
  return entry.shape;
}

bool PhysicsWorld::RefreshShape(Entry& entry) const {
  const Collider& collider = *entry.collider;
  const Collider::ShapeParams params = collider.shapeParams();
  // Both the world version and the parameters are compared, since editing a radius or centre
  // changes the shape without moving the transform.
  if (entry.shapeKnown && entry.shapeVersion == collider.transform().worldVersion() && entry.shapeParams == params) {
    return false;
  }
  // The pose is asked for before its version is read: it is asking that lets the version
  // tell of the next change.
  entry.shape = collider.ShapeAt(WorldPose::Of(collider.transform()));
  entry.shapeVersion = collider.transform().worldVersion();
  entry.shapeParams = params;
  entry.shapeKnown = true;
  return true;
}

void PhysicsWorld::Teleported(GameObject& object) {
  // A jump is not a path: without the reset, the next step could sweep from the old place to the
  // new one and report triggers in between. Inactive children are included, and colliders not
  // registered here are skipped.
  for (Collider* collider : object.GetComponentsInChildren<Collider>(true)) {
    if (collider->world_ == this) entries_[collider->worldIndex_].sweepReset = true;
  }
}

// --- queries -----------------------------------------------------------------------------------

bool PhysicsWorld::RayHit(Entry& entry, Vector3 origin, Vector3 unit, float reach, std::uint32_t layerMask,
                          TriggerQuery triggers, RaycastHit& hit) const {
  Collider& collider = *entry.collider;
  if (!((layerMask >> collider.gameObject().layer()) & 1u)) return false;
  if (collider.isTrigger && triggers == TriggerQuery::Ignore) return false;
  float distance;
  Vector3 normal;
  if (!RayIntersect(ShapeNow(entry), origin, unit, reach, distance, normal)) return false;
  hit = {origin + unit * distance, normal, distance, &collider};
  return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, TriggerQuery triggers) const {
  Vector3 unit = direction.normalized();
  // A zero direction has no unit vector, so it hits nothing, as does a reach of zero or less.
  if (unit.sqrMagnitude() == 0 || maxDistance <= 0) return false;
  bool found = false;
  RaycastHit candidate;
  for (Entry& entry : entries_) {
    // After a hit at distance 4, later colliders are tested only up to 4, so the reach shrinks as
    // nearer hits turn up.
    float reach = found ? hit.distance : maxDistance;
    if (!RayHit(entry, origin, unit, reach, layerMask, triggers, candidate)) continue;
    if (found && candidate.distance >= hit.distance) continue;  // the first of equally near ones wins
    hit = candidate;
    found = true;
  }
  return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask, TriggerQuery triggers) const {
  std::vector<RaycastHit> hits;
  Vector3 unit = direction.normalized();
  if (unit.sqrMagnitude() == 0 || maxDistance <= 0) return hits;
  RaycastHit candidate;
  for (Entry& entry : entries_) {
    if (RayHit(entry, origin, unit, maxDistance, layerMask, triggers, candidate)) hits.push_back(candidate);
  }
  // A stable sort leaves hits at equal distance in the order of the entries.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(Engine& /*engine*/, float dt) {
  // The order matters. Resting contacts are carried over while only changed and dynamic colliders
  // have items; FindPairs hands items to resting neighbours too, and two of those would then no
  // longer be recognised as resting. Bodies move before contacts are tested, so triggers see final
  // positions. Dispatch comes last because receivers may add, remove or move colliders.
  GatherItems(dt);
  CarryRestingContacts();
  FindPairs();
  for (std::size_t index = 0; index < bodyStepCount_; ++index) MoveBody(bodySteps_[index], dt);
  FindContacts();
  FinishStep();
  Dispatch();
}

void PhysicsWorld::GatherItems(float dt) {
  ++stepCount_;
  items_.clear();
  triggerPairs_.clear();
  nextContacts_.clear();
  beginEvents_.clear();
  endEvents_.clear();

  bodyStepCount_ = 0;
  for (Rigidbody* body : bodies_) {
    if (body->isKinematic) continue;
    // Slots are reused from step to step so their inner vectors keep their capacity; only the
    // first bodyStepCount_ of them belong to this step.
    if (bodySteps_.size() <= bodyStepCount_) bodySteps_.emplace_back();
    BodyStep& step = bodySteps_[bodyStepCount_];
    step.body = body;
    step.items.clear();
    step.solids.clear();
    Vector3 velocity = body->velocity + body->pendingAcceleration_ * dt;
    if (body->useGravity) velocity += gravity * dt;
    // Dividing rather than subtracting means strong drag can never reverse the motion: speed 10
    // with drag 1 and dt 0.5 becomes 10 / 1.5, about 6.7.
    if (body->drag > 0) velocity /= 1 + body->drag * dt;
    step.velocity = velocity;
    // Accumulated acceleration acts for one step and must be added again for the next.
    body->pendingAcceleration_ = Vector3::zero();
    // The stamp marks stepSlot_ as valid for this step. Kinematic bodies are skipped above and get
    // no stamp, so their colliders are handled as not dynamic.
    body->stepStamp_ = stepCount_;
    body->stepSlot_ = static_cast<int>(bodyStepCount_++);
  }

  for (std::uint32_t index = 0; index < entries_.size(); ++index) {
    Entry& entry = entries_[index];
    Collider& collider = *entry.collider;
    entry.item = -1;
    Rigidbody* body = CachedBodyOf(entry);
    const bool dynamic = body && body->stepStamp_ == stepCount_ && !body->isKinematic;
    const bool recomputed = RefreshShape(entry);
    const WorldShape& now = entry.shape;
    const bool shapeSame = entry.lastIsCurrent && !recomputed ? true : entry.lastShape == now;
    // A collider never yet placed, or one whose layer or trigger flag differs from the last step,
    // counts as changed even if it stands still, because its pairs have to be sorted out again.
    const bool changed = !entry.placed || !shapeSame || entry.lastLayer != collider.gameObject().layer() ||
                         entry.lastTrigger != collider.isTrigger;
    if (!changed && !dynamic) {
      // At rest: it stays out of the step unless a moving collider comes near it.
      entry.sweepReset = false;
      if (!entry.inGrid) {
        entry.lastBounds = entry.lastShape.bounds();
        grid_.Insert(&collider, entry.lastBounds);
        entry.inGrid = true;
      }
      continue;
    }
    // A collider is either in the grid or gathered here as an item; leaving it in both would let
    // the two pair searches find the same pair twice.
    if (entry.inGrid) {
      grid_.Erase(&collider, entry.lastBounds);
      entry.inGrid = false;
    }
    Item item{&collider, entry.serial, body, -1, changed, {}, now, {}, index};
    // A new or teleported collider, one whose kind of shape changed, or one that went further than
    // maxSweepDistance starts where it ends, so it has no path to sweep.
    bool sweeps = entry.placed && !entry.sweepReset && entry.lastShape.kind == item.end.kind &&
                  (item.end.a - entry.lastShape.a).magnitude() <= maxSweepDistance;
    item.start = sweeps ? entry.lastShape : item.end;
    item.bounds = Aabb::Union(item.start.bounds(), item.end.bounds());
    if (dynamic) {
      item.bodyStep = body->stepSlot_;
      BodyStep& step = bodySteps_[static_cast<std::size_t>(item.bodyStep)];
      // The body has not moved yet, so the bounds grow by the distance its velocity can cover: 5
      // units per second over 0.02 seconds adds 0.1 on top of the margin. Pairs missed here are
      // not looked for again after the move.
      item.bounds = item.bounds.Grown(step.velocity.magnitude() * dt + kBoundsMargin);
      step.items.push_back(static_cast<std::uint32_t>(items_.size()));
    }
    entry.item = static_cast<int>(items_.size());
    items_.push_back(item);
  }
}

// The entry must be an element of entries_, as its index is taken from its address. A second call
// for the same entry in a step returns the item already made. Calling this may grow items_ and
// invalidate references into it.
std::uint32_t PhysicsWorld::ItemOf(Entry& entry) {
  if (entry.item >= 0) return static_cast<std::uint32_t>(entry.item);
  // A resting collider near a moving one joins the step as it rests: its sweep is no move.
  const std::uint32_t index = static_cast<std::uint32_t>(&entry - entries_.data());
  entry.item = static_cast<int>(items_.size());
  items_.push_back({entry.collider, entry.serial, entry.body, -1, false, entry.lastShape, entry.lastShape, entry.lastBounds,
                    index});
  return static_cast<std::uint32_t>(entry.item);
}

void PhysicsWorld::CarryRestingContacts() {
  // Two colliders that neither moved nor changed keep touching or not as they did: the contact
  // holds without a test, and the pair search below skips such pairs altogether.
  for (const Contact& contact : contacts_) {
    const Collider* first = contact.first.Get();
    const Collider* second = contact.second.Get();
    // A null handle or a different serial means that side was destroyed or registered anew. Only
    // after this check do the stored indices refer to entries of the same registrations.
    if (!first || !second || first->worldSerial_ != contact.firstSerial || second->worldSerial_ != contact.secondSerial) {
      continue;
    }
    const Entry& a = entries_[first->worldIndex_];
    const Entry& b = entries_[second->worldIndex_];
    // The layers are asked again because the collision table may have been altered while both
    // colliders rested.
    if (a.item < 0 && b.item < 0 && LayersCollide(first->gameObject().layer(), second->gameObject().layer())) {
      RememberContact(a, b);
    }
  }
}

void PhysicsWorld::FindPairs() {
  // The moving colliders among themselves: sort and sweep along the axis on which they are
  // most spread out.
  Vector3 low = Vector3::one() * std::numeric_limits<float>::max(), high = -low;
  for (const Item& item : items_) {
    Vector3 centre = (item.bounds.min + item.bounds.max) * 0.5f;
    low = shape_detail::Lesser(low, centre);
    high = shape_detail::Greater(high, centre);
  }
  Vector3 spread = high - low;
  // Spreading along the widest axis leaves fewer intervals overlapping; equal spreads prefer x,
  // then y.
  int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);

  order_.clear();
  for (std::uint32_t index = 0; index < items_.size(); ++index) order_.emplace_back(items_[index].bounds.min[axis], index);
  std::sort(order_.begin(), order_.end());
  activeMoving_.clear();
  auto ended = [&](float start) { return [&, start](std::uint32_t other) { return items_[other].bounds.max[axis] < start; }; };
  for (const auto& [start, index] : order_) {
    // Items arrive by rising lower bound, so one that ended before this start cannot meet any
    // later item. One spanning 0 to 2 is dropped at start 3 but kept at start 2.
    std::erase_if(activeMoving_, ended(start));
    const Aabb& bounds = items_[index].bounds;
    for (std::uint32_t other : activeMoving_) {
      if (items_[other].bounds.Overlaps(bounds)) ClassifyPair(other, index);
    }
    activeMoving_.push_back(index);
  }
  FindPairsWithResting();
  // One order for the pairs whatever order they were found in: by the colliders' places in the world.
  auto byEntries = [&](const auto& x, const auto& y) {
    return std::pair(items_[x.first].entry, items_[x.second].entry) < std::pair(items_[y.first].entry, items_[y.second].entry);
  };
  // Solids are resolved one after another and each push affects the next, so a fixed order keeps
  // the result independent of how the search found them.
  std::sort(triggerPairs_.begin(), triggerPairs_.end(), byEntries);
  for (std::size_t index = 0; index < bodyStepCount_; ++index) {
    std::sort(bodySteps_[index].solids.begin(), bodySteps_[index].solids.end(), byEntries);
  }
}

void PhysicsWorld::FindPairsWithResting() {
  // The count is taken before resting colliders are appended: those need no query of their own, as
  // resting pairs were settled by CarryRestingContacts.
  const std::size_t moving = items_.size();
  for (std::uint32_t index = 0; index < moving; ++index) {
    const Aabb bounds = items_[index].bounds;  // a copy: items_ grows below
    const std::uint64_t query = ++queryCount_;
    grid_.Query(bounds, [&](Collider* collider) {
      Entry& entry = entries_[collider->worldIndex_];
      // The stamp lets a collider the grid yields more than once count only once per query, yet
      // leaves it available to the next item's query.
      if (entry.queryStamp == query || !entry.lastBounds.Overlaps(bounds)) return;
      entry.queryStamp = query;
      ClassifyPair(index, ItemOf(entry));
    });
  }
}

void PhysicsWorld::ClassifyPair(std::uint32_t first, std::uint32_t second) {
  if (items_[first].entry > items_[second].entry) std::swap(first, second);  // in the order of the world's colliders
  const Item& a = items_[first];
  const Item& b = items_[second];
  if (&a.collider->gameObject() == &b.collider->gameObject()) return;
  // Parts of one body never collide with each other; two colliders without a body are not held
  // back by this test.
  if (a.body && a.body == b.body) return;
  if (!LayersCollide(a.collider->gameObject().layer(), b.collider->gameObject().layer())) return;
  if (a.collider->isTrigger || b.collider->isTrigger) {
    triggerPairs_.emplace_back(first, second);
    return;
  }
  bool firstDynamic = a.bodyStep >= 0, secondDynamic = b.bodyStep >= 0;
  if (firstDynamic == secondDynamic) return;  // two statics stay put; two dynamic bodies pass through
  const Item& mover = firstDynamic ? a : b;
  auto& solids = bodySteps_[static_cast<std::size_t>(mover.bodyStep)].solids;
  // The moving body's item always goes first and the obstacle second, whatever their order as
  // entries; MoveBody relies on this.
  solids.emplace_back(firstDynamic ? first : second, firstDynamic ? second : first);
}

void PhysicsWorld::MoveBody(BodyStep& step, float dt) {
  Vector3 velocity = step.velocity;
  Vector3 moved;
  // All shapes of the body shift together and the total is summed, so the transform needs writing
  // only once, at the end.
  auto shift = [&](Vector3 offset) {
    for (std::uint32_t item : step.items) items_[item].end = items_[item].end.Translated(offset);
    moved += offset;
  };
  if (step.solids.empty()) {
    shift(velocity * dt);
  } else {
    // Sub-steps no longer than half the thinnest solid part, so the body cannot skip through.
    float thinnest = std::numeric_limits<float>::max();
    for (const auto& [own, other] : step.solids) {
      thinnest = std::fmin(thinnest, std::fmin(items_[own].end.thickness(), items_[other].end.thickness()));
    }
    float travel = velocity.magnitude() * dt;
    // With a travel of 0.35 and a thinnest part of 0.2, the quotient is 0.35 / 0.1 = 3.5, giving 4
    // sub-steps. The lower limit of 1e-3 prevents a division by zero for flat shapes, and a body
    // at rest still gets one sub-step so that overlaps are resolved.
    int substeps = std::clamp(static_cast<int>(std::ceil(travel / std::fmax(0.5f * thinnest, 1e-3f))), 1, kMaxSubsteps);
    float substepSeconds = dt / static_cast<float>(substeps);
    for (int substep = 0; substep < substeps; ++substep) {
      shift(velocity * substepSeconds);
      // Leaving one solid can push the body into another, so the pairs are gone over again until a
      // round needs no push or the rounds run out.
      for (int iteration = 0; iteration < kPushIterations; ++iteration) {
        bool pushed = false;
        for (const auto& [ownItem, otherItem] : step.solids) {
          const Item& own = items_[ownItem];
          const Item& other = items_[otherItem];
          // The solid stays put while the body moves, so its bounds hold it: bounds apart by
          // more than the margin cannot reach into one another.
          if (!own.end.bounds().Grown(kBoundsMargin).Overlaps(other.bounds)) continue;
          Vector3 normal;
          float depth;
          if (!Penetration(own.end, other.end, normal, depth)) continue;
          shift(normal * depth);
          pushed = true;
          float intoSurface = -Vector3::Dot(velocity, normal);
          // The position has been corrected, but a body already moving away from the surface, or
          // along it, keeps its velocity.
          if (intoSurface <= 0) continue;
          float friction = 0.5f * (own.collider->friction + other.collider->friction);
          float bounce = intoSurface > kBounceThreshold
                             ? 0.5f * (own.collider->bounciness + other.collider->bounciness)
                             : 0.0f;
          // Splits off the part along the surface and slows it in proportion to the impact.
          // Velocity (3, -2, 0) on an upward normal with friction 0.5 and bounce 0.5 has 2 into
          // the surface and 3 along it; slowed is 1 - 0.5 * 2 * 1.5 / 3 = 0.5, so the result is
          // (1.5, 1, 0).
          Vector3 along = velocity + normal * intoSurface;
          float alongSpeed = along.magnitude();
          float slowed = alongSpeed > 0 ? std::fmax(0.0f, 1 - friction * intoSurface * (1 + bounce) / alongSpeed) : 0;
          velocity = along * slowed + normal * (intoSurface * bounce);
        }
        if (!pushed) break;
      }
    }
  }
  step.body->velocity = velocity;
  if (moved.sqrMagnitude() == 0) return;
  Transform& transform = step.body->transform();
  // The offset is added to the current position, so the body's rotation plays no part in the
  // step's movement.
  transform.SetPosition(transform.position() + moved);
  for (std::uint32_t item : step.items) items_[item].changed = true;
}

void PhysicsWorld::FindContacts() {
  for (const auto& [first, second] : triggerPairs_) {
    const Item& a = items_[first];
    const Item& b = items_[second];
    bool wasTouching = WasTouching(a.serial, b.serial);
    float fraction = 0;
    bool touching;
    // A pair already in contact is judged by its final shapes alone, so it ends once they are
    // apart. A new pair is tested along the whole path, so a fast collider that passes right
    // through a trigger still begins a contact.
    if (wasTouching) {
      touching = Separation(a.end, b.end) <= 0;
    } else {
      // Subtracting the second collider's movement lets it count as standing still: if the first
      // moves 3 and the second 1 in the same direction, the first sweeps 2.
      Vector3 relative = (a.end.a - a.start.a) - (b.end.a - b.start.a);
      touching = FirstTouch(a.end, relative, b.end, fraction);
    }
    if (!touching) continue;
    RememberContact(a, b);
    if (!wasTouching) beginEvents_.push_back({a.collider, b.collider, fraction});
  }
  // Binary search needs this order, both just below and in the next step's WasTouching, once the
  // lists have been swapped.
  std::sort(nextContacts_.begin(), nextContacts_.end());
  // The first to begin along the paths is the first reported (a bullet's head hit before the body behind it).
  std::stable_sort(beginEvents_.begin(), beginEvents_.end(),
                   [](const ContactEvent& x, const ContactEvent& y) { return x.fraction < y.fraction; });
  for (const Contact& contact : contacts_) {
    if (std::binary_search(nextContacts_.begin(), nextContacts_.end(), contact)) continue;
    const Collider* first = contact.first.Get();
    const Collider* second = contact.second.Get();
    if (!first || !second || first->worldSerial_ != contact.firstSerial || second->worldSerial_ != contact.secondSerial) {
      continue;  // one of them left the world: the contact ends without a report
    }
    endEvents_.push_back({contact.first, contact.second, 1});
  }
}

void PhysicsWorld::FinishStep() {
  for (const Item& item : items_) {
    Entry& entry = entries_[item.entry];
    entry.lastShape = item.end;
    // MoveBody shifts item.end but not entry.shape, which was worked out before the move. For a
    // dynamic collider the two agree only if it stayed where it was.
    entry.lastIsCurrent = item.bodyStep < 0 || item.end == entry.shape;
    entry.lastLayer = entry.collider->gameObject().layer();
    entry.lastTrigger = entry.collider->isTrigger;
    entry.placed = true;
    entry.sweepReset = false;
  }
  contacts_.swap(nextContacts_);
}

bool PhysicsWorld::WasTouching(std::uint64_t serialA, std::uint64_t serialB) const {
  // Contacts are stored with the smaller serial first, so the key is built the same way: serials 7
  // and 3 are looked up as 3 and 7. The handles stay empty because serials identify the pair.
  Contact key{std::min(serialA, serialB), std::max(serialA, serialB), {}, {}};
  return std::binary_search(contacts_.begin(), contacts_.end(), key);
}

void PhysicsWorld::RememberContact(const Entry& first, const Entry& second) {
  if (first.serial < second.serial) {
    nextContacts_.push_back({first.serial, second.serial, first.collider, second.collider});
  } else {
    nextContacts_.push_back({second.serial, first.serial, second.collider, first.collider});
  }
}

// Works for a trigger pair tested in this step, where the overload above takes resting entries;
// both must order the serials alike or lookups would miss.
void PhysicsWorld::RememberContact(const Item& first, const Item& second) {
  if (first.serial < second.serial) {
    nextContacts_.push_back({first.serial, second.serial, first.collider, second.collider});
  } else {
    nextContacts_.push_back({second.serial, first.serial, second.collider, first.collider});
  }
}

// --- reporting ---------------------------------------------------------------------------------

void PhysicsWorld::Dispatch() {
  // Ends go out before begins, so a receiver passing from one trigger to another hears of leaving
  // first.
  for (const ContactEvent& event : endEvents_) Deliver(event, false);
  for (const ContactEvent& event : beginEvents_) Deliver(event, true);
}

void PhysicsWorld::Deliver(const ContactEvent& event, bool begins) {
  Collider* first = event.first.Get();
  Collider* second = event.second.Get();
  if (!first || !second) return;
  if (!SendTo(*first, *second, begins)) return;
  // The first side's receivers may have destroyed either collider, so the pointers are fetched
  // afresh before the other side is told.
  first = event.first.Get();
  second = event.second.Get();
  if (first && second) SendTo(*second, *first, begins);
}

bool PhysicsWorld::SendTo(Collider& self, Collider& other, bool begins) {
  Handle<Collider> selfHandle(&self), otherHandle(&other);
  // Copied up front so that a collider taken out and registered again by a receiver no longer
  // matches, which stops the delivery.
  const std::uint64_t selfSerial = self.worldSerial_, otherSerial = other.worldSerial_;
  auto bothTakePart = [&] { return TakesPart(selfHandle.Get(), selfSerial) && TakesPart(otherHandle.Get(), otherSerial); };
  if (!bothTakePart()) return false;

  // Handles, taken first: a receiver may add components or destroy objects as it goes.
  std::vector<Handle<Component>> receivers;
  for (const auto& component : self.gameObject().components()) receivers.emplace_back(component.get());
  Rigidbody* body = BodyOf(self);
  // A body on the collider's own object is already covered, and adding its components again would
  // call them twice.
  if (body && &body->gameObject() != &self.gameObject()) {
    for (const auto& component : body->gameObject().components()) receivers.emplace_back(component.get());
  }
  for (const Handle<Component>& handle : receivers) {
    // Checked before every receiver, since the previous one may have disabled or destroyed either
    // collider; this also ensures the dereference of otherHandle below is not null.
    if (!bothTakePart()) return false;
    Component* receiver = handle.Get();
    if (!receiver || receiver->destroyRequested() || !receiver->isActiveAndEnabled()) continue;
    if (begins) receiver->OnTriggerEnter(*otherHandle.Get());
    else receiver->OnTriggerExit(*otherHandle.Get());
  }
  // The last receiver may have ended the contact too, and a false answer keeps Deliver from
  // telling the other side.
  return bothTakePart();
}

}  // namespace tarvolo
