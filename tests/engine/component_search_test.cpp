// The engine keeps its components by type for FindObjectsOfType and objects remember their
// GetComponent answers; both must give what a fresh search of every component would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace tarvolo {
namespace {

class Shape : public Component {
  TARVOLO_COMPONENT(Shape)
 public:
  explicit Shape(std::string label = "") : label(std::move(label)) {}
  std::string label;
};

// Adds nothing to Shape, but gives the tests a derived type that a search for Shape must find as
// well.
class Ball : public Shape {
  TARVOLO_COMPONENT(Ball)
 public:
  using Shape::Shape;
};

// Where lamps write while being destroyed; null, as in the tests that do not set it, makes them
// write nothing.
std::vector<std::string>* journal = nullptr;

// Searches from inside its own OnDestroy, the moment at which a kept list or a remembered answer
// could still hold the dying component.
class Lamp : public Component {
  TARVOLO_COMPONENT(Lamp)
 public:
  explicit Lamp(std::string label = "") : label(std::move(label)) {}
  // Notes what the searches answer while this lamp is being destroyed.
  void OnDestroy() override {
    if (!journal) return;
    std::string seen = label + " sees";
    for (const Lamp* lamp : engine().FindObjectsOfType<Lamp>()) seen += " " + lamp->label;
    const Lamp* onObject = GetComponent<Lamp>();
    journal->push_back(seen + ", its object answers " + (onObject ? onObject->label : "none"));
  }
  std::string label;
};

const MethodTable& Shape::Methods() {
  static const MethodTable table;
  return table;
}
const MethodTable& Ball::Methods() {
  static const MethodTable table;
  return table;
}
const MethodTable& Lamp::Methods() {
  static const MethodTable table;
  return table;
}

// Keeps the order in which the engine answers, without sorting, so comparing the result checks the
// order too.
std::vector<std::string> Labels(const Engine& engine) {
  std::vector<std::string> labels;
  for (const Shape* shape : engine.FindObjectsOfType<Shape>()) labels.push_back(shape->label);
  return labels;
}

TEST(ComponentSearch, FindsEveryActiveOneOfTheTypeInCreationOrderAsTheSceneChanges) {
  Engine engine;
  GameObject* first = engine.CreateObject("first");
  first->AddComponent<Shape>("a");
  first->AddComponent<Lamp>();
  GameObject* second = engine.CreateObject("second");
  Shape* b = second->AddComponent<Ball>("b");
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(engine.FindObjectsOfType<Ball>(), (std::vector<Ball*>{static_cast<Ball*>(b)}));

  // Added after a search, switched off, moved under an inactive parent, destroyed.
  GameObject* third = engine.CreateObject("third");
  third->AddComponent<Shape>("c");
  Shape* d = engine.CreateObject("fourth")->AddComponent<Ball>("d");
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"a", "b", "c", "d"}));
  b->SetEnabled(false);
  // b is now hidden twice, by its own switch and by the inactive parent, and c by its object,
  // which leaves a and d.
  second->transform().SetParent(&third->transform());
  third->SetActive(false);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"a", "d"}));
  b->SetEnabled(true);
  third->SetActive(true);
  engine.Destroy(d);
  // Due in a second, so the single step below removes d but must leave a.
  engine.Destroy(first, 1.0f);
  engine.Step(1.0f / 60);
  // Creation order still, whatever the hierarchy: b now sits below c.
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"a", "b", "c"}));
  // With the step before, 61 frames have passed, just over the second that the first object was
  // given.
  engine.RunFrames(60);
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"b", "c"}));
  // Takes c, which sits on it, and b, whose object was moved below it.
  engine.DestroyImmediate(third);
  EXPECT_TRUE(Labels(engine).empty());
  EXPECT_EQ(engine.FindObjectOfType<Shape>(), nullptr);

  // New ones in the freed slots (and memory) come last, and the search finds them at once.
  engine.Step(1.0f / 60);
  engine.CreateObject("fifth")->AddComponent<Ball>("e");
  EXPECT_EQ(Labels(engine), (std::vector<std::string>{"e"}));
  EXPECT_EQ(engine.FindObjectOfType<Shape>()->label, "e");
}

TEST(ComponentSearch, AnObjectAnswersWithItsFirstLiveComponentOfTheType) {
  Engine engine;
  GameObject* object = engine.CreateObject("object");
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  Ball* ball = object->AddComponent<Ball>("ball");
  Shape* shape = object->AddComponent<Shape>("shape");
  // The order of adding decides, not the closest type: a Ball added first answers for Shape
  // although a plain Shape is there.
  EXPECT_EQ(object->GetComponent<Shape>(), ball);  // the first that is a Shape
  EXPECT_EQ(object->GetComponent<Ball>(), ball);
  EXPECT_EQ(object->GetComponent<Lamp>(), nullptr);

  engine.Destroy(ball);
  engine.Step(1.0f / 60);
  // The ball was the answer a moment ago, so a remembered one has to be dropped with its
  // component.
  EXPECT_EQ(object->GetComponent<Shape>(), shape);
  EXPECT_EQ(object->GetComponent<Ball>(), nullptr);
  Ball* another = object->AddComponent<Ball>("another");
  // The object has just answered none for Ball; adding one must replace that answer, while Shape
  // still gives the older component.
  EXPECT_EQ(object->GetComponent<Ball>(), another);
  EXPECT_EQ(object->GetComponent<Shape>(), shape);
}

TEST(ComponentSearch, AComponentBeingDestroyedIsNoLongerFound) {
  // Declared before the engine, so it is destroyed after it and outlives the lamps that write to
  // it.
  std::vector<std::string> log;
  journal = &log;
  Engine engine;
  GameObject* object = engine.CreateObject("object");
  Lamp* first = object->AddComponent<Lamp>("first");
  object->AddComponent<Lamp>("second");
  engine.CreateObject("other")->AddComponent<Lamp>("bystander");
  // Asked before anything is destroyed, so that both searches have an earlier answer to correct.
  ASSERT_EQ(object->GetComponent<Lamp>(), first);
  ASSERT_EQ(engine.FindObjectsOfType<Lamp>().size(), 3u);

  engine.Destroy(first);
  engine.Step(1.0f / 60);
  // The first lamp went alone and left the second to answer; now the whole object goes, so nothing
  // on it may answer. The bystander sits on another object and is seen both times.
  engine.Destroy(object);
  engine.Step(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"first sees second bystander, its object answers second",
                                            "second sees bystander, its object answers none"}));
  ASSERT_EQ(engine.FindObjectsOfType<Lamp>().size(), 1u);
  EXPECT_EQ(engine.FindObjectOfType<Lamp>()->label, "bystander");
  // The log ends with this test, and a lamp destroyed later must not write to it.
  journal = nullptr;
}

TEST(ComponentSearch, ADuplicateDestroyedAtOnceWhileASceneIsBuiltIsForgotten) {
  Engine engine;
  engine.RegisterScene(1, "Lamps", [](Engine& e, Scene&) {
    e.CreateObject("kept")->AddComponent<Lamp>("kept");
    // The one-of-a-kind pattern: a second copy removes itself before it runs.
    GameObject* duplicate = e.CreateObject("duplicate");
    duplicate->AddComponent<Lamp>("duplicate");
    e.DestroyImmediate(duplicate);
  });
  // Belongs to what was there before the load, which replaces it; that is why it is absent from
  // the final labels.
  engine.CreateObject("before")->AddComponent<Lamp>("before");
  ASSERT_EQ(engine.FindObjectsOfType<Lamp>().size(), 1u);  // the list of lamps exists now

  engine.LoadScene(1);
  engine.RunFrames(2);
  // One more lamp after the load shows that the list still takes new entries and has kept nothing
  // of the duplicate.
  engine.CreateObject("later")->AddComponent<Lamp>("later");
  engine.RunFrames(1);
  std::vector<std::string> labels;
  for (const Lamp* lamp : engine.FindObjectsOfType<Lamp>()) labels.push_back(lamp->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"kept", "later"}));
}

}  // namespace
}  // namespace tarvolo
