/*
 * Builds game objects and scenes from the JSON files in the fixtures folder and checks the result
 * field by field. The fixture registers a test component under the names those files use, points
 * the engine at the folder and installs the template loader; after that a test just asks the
 * engine for a path. A failed load gives a null object, and the reason is read from the library
 * the fixture holds. Values expected here repeat what the JSON files say, so the two have to be
 * changed together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/builtin_components.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_look.h"
#include "engine/template/template_library.h"

namespace tarvolo {
namespace {

enum class Gait { Walk, Run };

// A component with one field for each kind of value the tests load: numbers, text, an enum, a
// colour, a list, and references to objects and components, single or in a list.
class Walker : public Component {
  TARVOLO_COMPONENT(Walker)
 public:
  // Copies what is already in place when Awake runs. A loader that filled the fields afterwards
  // would leave 1, the class's own speed, in speedAtAwake.
  void Awake() override {
    speedAtAwake = speed;
    headKnownAtAwake = static_cast<bool>(head);
  }

  float speed = 1;
  int count = 0;
  std::string label;
  Gait mode = Gait::Walk;
  Color tint;
  std::vector<Vector3> waypoints;
  Handle<GameObject> head;
  Handle<MeshLook> look;
  std::vector<Handle<GameObject>> friends;

  // Starts at a value no test expects, so an Awake that did not run stands out from one that ran
  // too early.
  float speedAtAwake = -1;
  bool headKnownAtAwake = false;
};

// This test component offers no methods. The empty table is made on the first call and shared by
// all Walkers.
const MethodTable& Walker::Methods() {
  static const MethodTable table;
  return table;
}

// From the build's own record of the source folder: __FILE__ may be relative to the build
// folder (a compiler cache rewrites paths), and the tests run from elsewhere.
std::string FixtureRoot() { return TARVOLO_TEST_SOURCE_DIR "/engine/fixtures"; }

class Templates : public ::testing::Test {
 protected:
  // Strings given here are the names the JSON files must use, for fields as well as for enum
  // values: "run" in a file becomes Gait::Run. Plain values, enums and references are registered
  // through separate calls because a reference is written as a path and has to be looked up among
  // the built objects.
  void SetUp() override {
    RegisterBuiltinComponents(registry);
    registry.Register<Walker>("Walker")
        .Field("speed", &Walker::speed)
        .Field("count", &Walker::count)
        .Field("label", &Walker::label)
        .Enum("mode", &Walker::mode, {{"walk", Gait::Walk}, {"run", Gait::Run}})
        .Field("tint", &Walker::tint)
        .Field("waypoints", &Walker::waypoints)
        .Ref("head", &Walker::head)
        .Ref("look", &Walker::look)
        .Ref("friends", &Walker::friends);
    engine.SetAssetRoot(FixtureRoot());
    library = InstallTemplateLoader(engine, registry);
  }

  ComponentRegistry registry;  // outlives the engine, whose loader reads it
  Engine engine;
  // Kept by the test for its lastError, which explains a null result from Instantiate.
  std::shared_ptr<TemplateLibrary> library;
};

// Builds the same template twice and compares the two. The first takes the position written in the
// file, (1, 0, 2); the second is given (5, 0, 0), which replaces it.
TEST_F(Templates, EachInstanceHasItsOwnStateAndItsOwnReferences) {
  GameObject* first = engine.Instantiate("Things/Walker");
  GameObject* second = engine.Instantiate("Things/Walker", Vector3(5, 0, 0), Quaternion::identity());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* walker = first->GetComponent<Walker>();
  auto* other = second->GetComponent<Walker>();

  EXPECT_EQ(first->name(), "Walker");
  EXPECT_EQ(first->tag(), "Enemy");
  EXPECT_EQ(first->layer(), 10);
  EXPECT_EQ(first->transform().position(), Vector3(1, 0, 2));
  EXPECT_EQ(second->transform().position(), Vector3(5, 0, 0));
  // 2.5 comes from the file, while the class default is 1.
  EXPECT_EQ(walker->speedAtAwake, 2.5f);  // fields and references are set before Awake
  EXPECT_TRUE(walker->headKnownAtAwake);
  EXPECT_EQ(walker->mode, Gait::Run);
  EXPECT_EQ(walker->tint, Color::FromBytes(255, 0, 0, 128));
  EXPECT_EQ(walker->waypoints, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 1}}));
  // The head is switched off in the file, yet the reference to it and the lookup of its collider
  // still work.
  EXPECT_FALSE(walker->head->activeSelf());
  auto* headCollider = walker->head->GetComponent<SphereCollider>();
  ASSERT_NE(headCollider, nullptr);
  EXPECT_EQ(headCollider->radius, 0.28f);
  EXPECT_TRUE(headCollider->isTrigger);
  auto* steps = first->GetComponent<AudioSource>();
  EXPECT_EQ(steps->clip, "footstep");
  EXPECT_FALSE(steps->enabled());

  // The same path must lead each Walker to the head of its own instance. A reference resolved once
  // for the template would make both point at a single object.
  EXPECT_EQ(walker->head.Get(), &first->transform().Find("Body/Head")->gameObject());
  EXPECT_EQ(other->head.Get(), &second->transform().Find("Body/Head")->gameObject());
  EXPECT_EQ(walker->look.Get(), first->transform().Find("Body")->gameObject().GetComponent<MeshLook>());
  ASSERT_EQ(walker->friends.size(), 2u);
  EXPECT_EQ(walker->friends[0].Get(), first);

  // Changes a plain field and a material reached through a reference on the first instance. The
  // second still has the file's values, so neither is shared.
  walker->speed = 9;
  walker->look->material.color = Color::black();
  EXPECT_EQ(other->speed, 2.5f);
  EXPECT_EQ(other->look->material.color, Color(0.2f, 0.4f, 0.6f));
}

// The Holder contains another template as its child "Inner". The outer file can refer to objects
// inside it, and can add components to it.
TEST_F(Templates, NestedTemplatesCanBeReachedAndExtended) {
  GameObject* holder = engine.Instantiate("Things/Holder");
  ASSERT_NE(holder, nullptr);
  Transform* inner = holder->transform().Find("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->localPosition(), Vector3(0, 0, 5));
  // The outer Walker's reference crosses into the nested template and ends at an object which that
  // template brought along.
  EXPECT_EQ(holder->GetComponent<Walker>()->head.Get(), &inner->Find("Body/Head")->gameObject());

  // The nested template's own Walker comes first and the one added by the outer file second. Their
  // references start from different places: the first finds its head below Inner, the second
  // refers to Inner itself.
  std::vector<Walker*> innerWalkers = inner->gameObject().GetComponents<Walker>();
  ASSERT_EQ(innerWalkers.size(), 2u);
  EXPECT_EQ(innerWalkers[0]->head.Get(), &inner->Find("Body/Head")->gameObject());  // its own paths
  EXPECT_EQ(innerWalkers[1]->label, "extra");
  EXPECT_EQ(innerWalkers[1]->head.Get(), &inner->gameObject());
}

// The repeated registration names no fields. If it replaced the first one, the Holder's "label"
// could no longer be set; if the MeshLook took the name, there would be no Walker to find on the
// Holder.
TEST_F(Templates, RegisteringANameAgainKeepsTheFirstRegistration) {
  ASSERT_NE(engine.Instantiate("Things/Walker"), nullptr);
  registry.Register<Walker>("Walker");    // a second game instance's set-up
  registry.Register<MeshLook>("Walker");  // a clash, refused
  GameObject* holder = engine.Instantiate("Things/Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<Walker>()->label, "holder");
}

// One family definition serves many numbered paths. The label shows the number in both forms, as
// written and as a plain number: Enemy_007 gives "enemy 007 (7)".
TEST_F(Templates, FamilyMembersTakeTheirOwnValuesOrTheDefaults) {
  struct Case {
    const char* path;
    int hp;
    Color color;
    float height;
    const char* label;
  };
  for (const Case& entry : {Case{"Enemies/Enemy_007", 55, Color::FromBytes(0xc0, 0x30, 0x20), 1.6f, "enemy 007 (7)"},
                            Case{"Enemies/Enemy_012", 30, Color::FromBytes(0x80, 0x80, 0x80), 1.4f, "enemy 012 (12)"}}) {
    SCOPED_TRACE(entry.path);
    GameObject* enemy = engine.Instantiate(entry.path);
    ASSERT_NE(enemy, nullptr);
    // Dropping the 8 characters of "Enemies/" leaves the object's name, "Enemy_007" for the first
    // case.
    EXPECT_EQ(enemy->name(), std::string(entry.path).substr(8));
    EXPECT_EQ(enemy->GetComponent<Walker>()->count, entry.hp);
    EXPECT_EQ(enemy->GetComponent<Walker>()->label, entry.label);
    auto* body = enemy->transform().Find("Body")->gameObject().GetComponent<MeshLook>();
    EXPECT_EQ(body->material.color, entry.color);
    EXPECT_EQ(body->size, Vector3(0.6f, entry.height, 0.6f));
  }
  EXPECT_EQ(engine.Instantiate("Enemies/Enemy_021"), nullptr);  // past the family's range
  EXPECT_EQ(engine.Instantiate("Enemies/Enemy_7"), nullptr);    // not written with three digits
}

// A message has to lead the author of a file to the mistake: which file, which object in it, and
// what is wrong there. For BadPath the object named is the one that holds the reference,
// 'BadPath/Body/Arm', while the problem quotes the path that led nowhere.
TEST_F(Templates, BrokenFilesNameTheFileTheObjectAndTheProblem) {
  struct Case {
    const char* path;
    const char* file;
    const char* object;
    const char* problem;
  };
  const Case cases[] = {
      {"Broken/UnknownComponent", "Broken/UnknownComponent.json", "'UnknownComponent/Body'", "unknown component 'Walkr'"},
      {"Broken/UnknownField", "Broken/UnknownField.json", "'UnknownField/Body'", "no field 'sped'"},
      {"Broken/BadPath", "Broken/BadPath.json", "'BadPath/Body/Arm'", "no object at path 'Body/Hed'"},
      {"Broken/WrongValue", "Broken/WrongValue.json", "'WrongValue/Legs'", "expected a whole number"},
      {"Broken/MissingChild", "Broken/MissingChild.json", "'MissingChild/Slot'", "'Things/Nowhere'"},
      {"Broken/HugeNumber", "Broken/HugeNumber.json", "", "number overflow parsing '1e999'"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.path);
    // Taken afresh for each case, so objects left over by one broken file are blamed on that file.
    std::size_t before = engine.liveObjectCount();
    EXPECT_EQ(engine.Instantiate(entry.path), nullptr);
    EXPECT_EQ(engine.liveObjectCount(), before);  // nothing half-built is left behind
    // Read straight after the failed call, while the message still belongs to this entry.
    const std::string& error = library->lastError();
    EXPECT_NE(error.find(entry.file), std::string::npos) << error;
    EXPECT_NE(error.find(entry.object), std::string::npos) << error;
    EXPECT_NE(error.find(entry.problem), std::string::npos) << error;
  }
}

TEST_F(Templates, PrefetchedTemplatesBuildAndFailAsTheyWouldUnread) {
  // Each path is loaded once by an engine that read it ahead and once by one that did not:
  // the same object, or the same problem.
  const char* paths[] = {"Things/Walker", "Things/Holder", "Enemies/Enemy_012", "Enemies/Enemy_021",
                         "Broken/UnknownField", "Broken/WrongValue", "Things/Nowhere"};
  // This engine shares the registry but has its own library, so its last error is not mixed up
  // with that of the engine which read ahead.
  Engine unread;
  unread.SetAssetRoot(FixtureRoot());
  std::shared_ptr<TemplateLibrary> unreadLibrary = InstallTemplateLoader(unread, registry);
  // The list includes files that cannot be built and one path that does not exist. Reading them
  // ahead must not raise the problem early or lose it; it has to appear at Instantiate, worded as
  // usual.
  engine.PrefetchTemplates(std::vector<std::string>(std::begin(paths), std::end(paths)));
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    GameObject* built = engine.Instantiate(path);
    GameObject* expected = unread.Instantiate(path);
    // Compared after successes too. Both engines go through the paths in the same order, so
    // whatever message an earlier failure left behind must match as well.
    EXPECT_EQ(library->lastError(), unreadLibrary->lastError());
    // Both must have built something or neither. After this check, testing built alone is enough
    // to make using expected safe from null.
    ASSERT_EQ(built != nullptr, expected != nullptr);
    if (!built) continue;
    EXPECT_EQ(built->name(), expected->name());
    EXPECT_EQ(built->transform().position(), expected->transform().position());
    EXPECT_EQ(built->transform().childCount(), expected->transform().childCount());
    auto* walker = built->GetComponent<Walker>();
    auto* expectedWalker = expected->GetComponent<Walker>();
    // An object without a Walker is fine as long as both engines agree on it.
    ASSERT_EQ(walker != nullptr, expectedWalker != nullptr);
    if (!walker) continue;
    EXPECT_EQ(walker->speed, expectedWalker->speed);
    EXPECT_EQ(walker->count, expectedWalker->count);
    EXPECT_EQ(walker->label, expectedWalker->label);
  }
}

// Loads a layout with several root objects, in which the Controller refers to parts of an enemy
// below another root. Such a reference can be resolved only once the other root exists too.
TEST_F(Templates, SceneLayoutsReferAcrossTheirRoots) {
  engine.RegisterScene(1, "Test", LayoutScene(library, "Scenes/Test"));
  engine.RegisterScene(2, "Broken", LayoutScene(library, "Scenes/Broken"));
  engine.LoadScene(1);
  engine.Step(1.0f / 60);
  GameObject* controller = engine.Find("Controller");
  ASSERT_NE(controller, nullptr);
  auto* walker = controller->GetComponent<Walker>();
  EXPECT_EQ(walker->head.Get(), &engine.Find("World/Enemy/Body")->transform().Find("Head")->gameObject());
  EXPECT_EQ(walker->look.Get(), engine.Find("World/Enemy/Body")->GetComponent<MeshLook>());

  // The broken layout is loaded over a working scene. Afterwards no root objects remain, neither
  // from the first scene nor a half-built set from the second, and the error names the file and
  // the object.
  engine.LoadScene(2);
  engine.Step(1.0f / 60);
  EXPECT_TRUE(engine.activeScene()->rootObjects().empty());
  EXPECT_NE(library->lastError().find("Scenes/Broken.json: object 'Controller'"), std::string::npos)
      << library->lastError();
}

}  // namespace
}  // namespace tarvolo
