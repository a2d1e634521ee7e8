// Whether an object is active in the hierarchy is kept on the object rather than looked up
// through its parents, so every way of changing a parent or an active flag must keep it right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace tarvolo {
namespace {

// Counts its own lifecycle calls, which shows whether a change in the hierarchy really reached the
// component. Nothing resets the counts, so the tests compare running totals: being added to an
// active object already makes enables 1.
class Counter : public Component {
  TARVOLO_COMPONENT(Counter)
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Update() override { ++updates; }
  int enables = 0, disables = 0, updates = 0;
};

// Empty, as nothing calls a Counter by name; the static keeps the returned reference valid after
// the call.
const MethodTable& Counter::Methods() {
  static const MethodTable table;
  return table;
}

// Active here and all the way up: what the kept state must always agree with.
bool ActiveUpTheParents(const GameObject& object) {
  // Starts at the object itself, so its own flag counts too, and ends past the root, whose parent
  // is null. It reads activeSelf alone: asking activeInHierarchy would compare the kept state with
  // itself.
  for (const Transform* current = &object.transform(); current; current = current->parent()) {
    if (!current->gameObject().activeSelf()) return false;
  }
  return true;
}

class ActiveState : public ::testing::Test {
 protected:
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  Engine engine;
};

TEST_F(ActiveState, AnActiveChildMovedUnderAnInactiveParentStopsAndComesBackWhenMovedOut) {
  GameObject* home = Make("home");
  GameObject* shelf = Make("shelf");
  shelf->SetActive(false);
  GameObject* child = Make("child", home);
  GameObject* grandchild = Make("grandchild", child);
  auto* counter = grandchild->AddComponent<Counter>();
  engine.RunFrames(2);
  ASSERT_EQ(counter->updates, 2);

  // Only the child is moved, so the change has to travel down to the grandchild, whose own flag
  // stays on.
  child->transform().SetParent(&shelf->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeSelf());
  EXPECT_EQ(counter->disables, 1);
  engine.RunFrames(2);
  EXPECT_EQ(counter->updates, 2);

  child->transform().SetParent(&home->transform());
  EXPECT_TRUE(grandchild->activeInHierarchy());
  // The first enable came when the counter was added under the active home, the second from this
  // move.
  EXPECT_EQ(counter->enables, 2);
  engine.RunFrames(2);
  EXPECT_EQ(counter->updates, 4);

  child->transform().SetParent(&shelf->transform());
  // Without a parent only the object's own flags matter, so the shelf, still off, no longer holds
  // the grandchild down.
  child->transform().SetParent(nullptr);  // a root again
  EXPECT_TRUE(grandchild->activeInHierarchy());
}

TEST_F(ActiveState, AGrandparentSwitchesTheWholeTreeButNotAChildSwitchedOffItself) {
  GameObject* grandparent = Make("grandparent");
  GameObject* parent = Make("parent", grandparent);
  GameObject* on = Make("on", parent);
  GameObject* off = Make("off", parent);
  off->SetActive(false);
  auto* counter = on->AddComponent<Counter>();

  grandparent->SetActive(false);
  EXPECT_FALSE(parent->activeInHierarchy());
  EXPECT_FALSE(on->activeInHierarchy());
  EXPECT_EQ(counter->disables, 1);

  // Switched back on below a grandparent that is still off: nothing wakes up.
  parent->SetActive(false);
  // Each flag below the grandparent is on now, yet enables must stay at the 1 from AddComponent.
  parent->SetActive(true);
  off->SetActive(true);
  EXPECT_FALSE(on->activeInHierarchy());
  EXPECT_FALSE(off->activeInHierarchy());
  EXPECT_EQ(counter->enables, 1);

  // Must come before the grandparent returns: the same switch then has to wake one sibling, taking
  // enables from 1 to 2, and pass over the other.
  off->SetActive(false);
  grandparent->SetActive(true);
  EXPECT_TRUE(on->activeInHierarchy());
  EXPECT_FALSE(off->activeInHierarchy());
  EXPECT_EQ(counter->enables, 2);
}

TEST_F(ActiveState, AnObjectSwitchedOffItselfStaysOffWhereverItMoves) {
  GameObject* activeParent = Make("active");
  GameObject* inactiveParent = Make("inactive");
  inactiveParent->SetActive(false);
  GameObject* object = Make("object", activeParent);
  GameObject* child = Make("child", object);
  object->SetActive(false);

  // The cast gives the braced list a single element type; a bare nullptr beside GameObject
  // pointers would not compile.
  for (GameObject* parent : {inactiveParent, activeParent, static_cast<GameObject*>(nullptr)}) {
    object->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
  }
  object->transform().SetParent(&inactiveParent->transform());
  // With its own flag on, the inactive parent is the last thing holding the child down.
  object->SetActive(true);
  EXPECT_FALSE(child->activeInHierarchy());
  inactiveParent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

// Makes its changes in the middle of a frame, while components are being updated. The test must
// fill in victim, rescued, shelf and moved before the second frame, as Update uses them unchecked.
class Spawner : public Component {
  TARVOLO_COMPONENT(Spawner)
 public:
  void Update() override {
    if (time().frameCount != 2) return;
    engine().Destroy(victim);
    rescued->transform().SetParent(nullptr);  // out of the victim before it goes
    moved->transform().SetParent(&shelf->transform());
    born = engine().CreateObject("born", &shelf->transform());
    bornCounter = born->AddComponent<Counter>();
  }
  GameObject* victim = nullptr;
  GameObject* rescued = nullptr;
  GameObject* shelf = nullptr;
  GameObject* moved = nullptr;
  GameObject* born = nullptr;
  Counter* bornCounter = nullptr;
};

const MethodTable& Spawner::Methods() {
  static const MethodTable table;
  return table;
}

TEST_F(ActiveState, ChangesMadeInsideUpdateHoldForTheRestOfTheFrameAndAfter) {
  // Created before the moved object so that it updates first; otherwise moved would get a second
  // update in the frame that stops it.
  auto* spawner = Make("spawner")->AddComponent<Spawner>();
  spawner->victim = Make("victim");
  spawner->victim->SetActive(false);
  spawner->rescued = Make("rescued", spawner->victim);
  auto* rescuedCounter = spawner->rescued->AddComponent<Counter>();
  spawner->shelf = Make("shelf");
  spawner->shelf->SetActive(false);
  spawner->moved = Make("moved");
  auto* movedCounter = spawner->moved->AddComponent<Counter>();
  // A handle answers null once its object is gone, while the spawner's plain pointer would dangle.
  Handle<GameObject> victim(spawner->victim);

  // Frame 1 updates moved, frame 2 makes the changes, and frame 3 updates rescued for the first
  // time.
  engine.RunFrames(3);
  EXPECT_EQ(victim.Get(), nullptr);
  EXPECT_TRUE(spawner->rescued->activeInHierarchy());
  EXPECT_EQ(rescuedCounter->updates, 1);  // from the frame after it came out
  EXPECT_EQ(movedCounter->updates, 1);    // listed after the spawner: stopped in that same frame
  EXPECT_FALSE(spawner->born->activeInHierarchy());
  EXPECT_EQ(spawner->bornCounter->enables, 0);

  spawner->shelf->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(spawner->bornCounter->updates, 1);
  EXPECT_EQ(movedCounter->updates, 2);
}

TEST_F(ActiveState, AgreesWithItsParentsThroughAnyMixOfMovesSwitchesAndDestroys) {
  // Handles, because a destroyed object takes its children with it and any entry may die between
  // moves.
  std::vector<Handle<GameObject>> objects;
  for (int index = 0; index < 24; ++index) objects.emplace_back(Make("object"));
  Random& random = engine.random();
  auto pick = [&]() { return objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))].Get(); };

  for (int move = 0; move < 2000; ++move) {
    GameObject* object = pick();
    // A dead entry stays in the list and a new root is added, so the mix never runs out of live
    // objects.
    if (!object) {
      objects.emplace_back(Make("object"));
      continue;
    }
    switch (random.Range(0, 6)) {
      case 0:
      case 1: object->SetActive(!object->activeSelf()); break;
      case 2:
      case 3: {
        // A dead pick gives null and makes the object a root. The pick can also be the object
        // itself or one below it; a loop of active parents would keep ActiveUpTheParents from
        // ending.
        GameObject* parent = pick();
        object->transform().SetParent(parent ? &parent->transform() : nullptr, random.Range(0, 2) == 0);
        break;
      }
      case 4: objects.emplace_back(engine.CreateObject("child", &object->transform())); break;
      case 5:
        if (random.Range(0, 4) == 0) engine.DestroyImmediate(object);
        else engine.Destroy(object);
        // Carries out the queued destroys, about three in four, before the states are compared.
        engine.Step(1.0f / 60);
        break;
    }
    for (const Handle<GameObject>& handle : objects) {
      if (const GameObject* live = handle.Get()) {
        // Checked after each change, and stops at the first mismatch, so the number printed is the
        // move that caused it.
        ASSERT_EQ(live->activeInHierarchy(), ActiveUpTheParents(*live)) << "after move " << move;
      }
    }
  }
}

}  // namespace
}  // namespace tarvolo
