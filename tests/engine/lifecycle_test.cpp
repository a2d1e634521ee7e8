/*
 * Drives an engine frame by frame and checks when component hooks, delayed calls by name,
 * coroutines, scene loads and object lookups take effect. The fixture points the file-wide journal
 * at its own log before a test body runs, and Recorder appends "label:hook" lines to it, so order
 * is checked by comparing whole vectors of strings. Frames run at 60 a second, which lets a delay
 * be counted in frames. Ticker counts its calls instead of logging them, for the test of who gets
 * updated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace tarvolo {
namespace {

// Shared by the recorders and a template builder, which hold no pointer to the fixture. Note()
// uses it unchecked, so it must be set before a Recorder wakes.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
  TARVOLO_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Only the first update is noted, so the expected logs stay short however many frames run.
    if (updates_++ < 1) Note("Update");
  }
  void LateUpdate() override {
    if (lateUpdates_++ < 1) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // The frame number in the entry lets a test check exactly when a delayed call fired.
  void Ping() { Note("Ping@" + std::to_string(time().frameCount)); }

 private:
  void Note(const std::string& what) { journal->push_back(label_ + ":" + what); }
  std::string label_;
  int updates_ = 0, lateUpdates_ = 0;
};

const MethodTable& Recorder::Methods() {
  // Ties the string "Ping", as passed to Invoke, to the member function. The static table is built
  // once, on the first call.
  static const MethodTable table = MethodTable().Add("Ping", &Recorder::Ping);
  return table;
}

class EngineLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(EngineLifecycle, CallsHooksInOrderAcrossTheFrame) {
  GameObject* object = engine.CreateObject("a");
  object->AddComponent<Recorder>("a");
  // Awake and OnEnable have already run when AddComponent returns, while Start waits for the first
  // step.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  engine.Step(1.0f / 60);
  engine.Destroy(object);
  engine.Step(1.0f / 60);
  // The second step adds no Update entry even if one ran, because the recorder notes just its
  // first.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                            "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(EngineLifecycle, TemplateComponentsAwakeOnlyOnceTheTreeIsBuilt) {
  std::vector<std::string> seenAtAwake;
  engine.RegisterTemplate("Things/Pair", [](Engine& e, Transform* parent) {
    GameObject* root = e.CreateObject("pair", parent);
    root->AddComponent<Recorder>("root");
    // Marks the moment between adding the root's component and creating the child. It comes out
    // first in the log, which shows that the hooks were held back until the builder returned.
    journal->push_back("built root");
    GameObject* child = e.CreateObject("child", &root->transform());
    child->AddComponent<Recorder>("child");
    return root;
  });
  engine.Instantiate("Things/Pair", Vector3(1, 2, 3), Quaternion::identity());
  EXPECT_EQ(log, (std::vector<std::string>{"built root", "root:Awake", "root:OnEnable", "child:Awake",
                                            "child:OnEnable"}));
  // An unregistered path yields null rather than an empty object.
  EXPECT_EQ(engine.Instantiate("Things/Missing"), nullptr);
}

TEST_F(EngineLifecycle, InactiveObjectsWaitForAwakeAndStopTheirRoutines) {
  GameObject* object = engine.CreateObject("a");
  // Must come before AddComponent: on an active object Awake would run at once and the log would
  // not be empty.
  object->SetActive(false);
  auto* recorder = object->AddComponent<Recorder>("a");
  EXPECT_TRUE(log.empty());
  object->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  int steps = 0;
  // The captured reference lives in the lambda object, not in the coroutine's frame, so counter
  // has to outlive the running routine. Calling a temporary lambda here would leave the routine
  // with a dangling capture.
  auto counter = [&steps]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  };
  recorder->StartCoroutine(counter());
  engine.RunFrames(3);
  // StartCoroutine itself runs the body up to its first wait, which gives 1, and three frames add
  // 3 more.
  EXPECT_EQ(steps, 4);
  object->SetActive(false);
  engine.RunFrames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(log.back(), "a:OnDisable");
}

TEST_F(EngineLifecycle, HandleOfDestroyedObjectReadsAsNone) {
  GameObject* object = engine.CreateObject("a");
  auto* recorder = object->AddComponent<Recorder>("a");
  Handle<GameObject> objectHandle(object);
  Handle<Recorder> recorderHandle(recorder);
  // Due at 0.5 s, after the object's destruction at 0.1 s, so the call has to vanish with its
  // component.
  recorder->Invoke("Ping", 0.5f);
  engine.Destroy(object, 0.1f);
  // Three frames are 0.05 s, half of the delay.
  engine.RunFrames(3);
  EXPECT_TRUE(objectHandle);  // not yet: 0.1 s has not passed
  engine.RunFrames(60);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(recorderHandle);
  // The slot is reused by a new object; the old handle still misses.
  engine.CreateObject("b")->AddComponent<Recorder>("b");
  EXPECT_EQ(objectHandle.Get(), nullptr);
  // rfind with position 0 can match only at the start of the line, so this counts entries with
  // that prefix.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& line) { return line.rfind("a:Ping", 0) == 0; }), 0);
}

TEST_F(EngineLifecycle, DelayedCallFollowsTimeScaleAndCanBeCancelled) {
  auto* recorder = engine.CreateObject("a")->AddComponent<Recorder>("a");
  engine.time().timeScale = 0.1f;
  recorder->Invoke("Ping", 1.0f);  // 10 s of real time at 60 frames a second
  EXPECT_TRUE(recorder->IsInvoking("Ping"));
  // Each frame adds 1/60 * 0.1 s of scaled time, so one scaled second takes 600 frames.
  engine.RunFrames(600);
  EXPECT_EQ(log.back(), "a:Ping@600");
  recorder->Invoke("Ping", 1.0f);
  // Ten frames use up only a sixtieth of the scaled second, so the call is still pending when it
  // is cancelled. The 1000 frames below would otherwise be enough for it to fire.
  engine.RunFrames(10);
  recorder->CancelInvoke("Ping");
  EXPECT_FALSE(recorder->IsInvoking("Ping"));
  engine.RunFrames(1000);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& line) { return line.rfind("a:Ping", 0) == 0; }), 1);
}

TEST_F(EngineLifecycle, DelayedCallsGoOnWhileDisabledAndInactive) {
  GameObject* object = engine.CreateObject("a");
  auto* recorder = object->AddComponent<Recorder>("a");
  recorder->Invoke("Ping", 0.1f);
  object->SetActive(false);
  engine.RunFrames(10);
  // 0.1 s is six frames. The ping comes after OnDisable in the log, so deactivation did not drop
  // it.
  EXPECT_EQ(log.back(), "a:Ping@6");
}

TEST_F(EngineLifecycle, RoutinesWaitForSecondsFramesAndTheEndOfTheFrame) {
  auto* recorder = engine.CreateObject("a")->AddComponent<Recorder>("a");
  std::vector<std::string> steps;
  auto script = [&]() -> Routine {
    steps.push_back("begin@" + std::to_string(engine.time().frameCount));
    co_await NextFrame();
    steps.push_back("next@" + std::to_string(engine.time().frameCount));
    co_await WaitForSeconds(0.5f);
    steps.push_back("seconds@" + std::to_string(engine.time().frameCount));
    co_await EndOfFrame();
    steps.push_back("end-of-frame@" + std::to_string(engine.time().frameCount));
  };
  engine.Step(1.0f / 60);  // frame 1
  recorder->StartCoroutine(script());
  engine.RunFrames(60);
  // The routine begins inside StartCoroutine, still in frame 1. Half a second is 30 frames, so the
  // wait begun in frame 2 ends in frame 32, and the end of that same frame resumes it once more.
  EXPECT_EQ(steps, (std::vector<std::string>{"begin@1", "next@2", "seconds@32", "end-of-frame@32"}));
}

TEST_F(EngineLifecycle, RoutineAwaitsAnotherAndEndsWithItsComponent) {
  GameObject* object = engine.CreateObject("a");
  auto* recorder = object->AddComponent<Recorder>("a");
  std::vector<int> steps;
  auto inner = [&]() -> Routine {
    steps.push_back(1);
    co_await WaitForSeconds(0.1f);
    steps.push_back(2);
  };
  auto outer = [&]() -> Routine {
    // The outer routine stays suspended until the inner one has finished, so 3 cannot come before
    // 2.
    co_await inner();
    steps.push_back(3);
    co_await WaitForSeconds(10);
    steps.push_back(4);
  };
  recorder->StartCoroutine(outer());
  engine.RunFrames(20);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  engine.Destroy(object);
  // 700 frames exceed the 600 that the ten-second wait needs, so a surviving routine would have
  // added 4.
  engine.RunFrames(700);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineLifecycle, HeldBackgroundLoadStaysAtNinetyPercentUntilAllowed) {
  int built = 0;
  engine.RegisterScene(1, "Home", [&](Engine& e, Scene&) {
    ++built;
    e.CreateObject("home");
  });
  GameObject* keeper = engine.CreateObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  engine.CreateObject("loading");
  engine.SetSimulatedLoadSeconds(0.2f);
  auto load = engine.LoadSceneAsync(1);
  load->allowSceneActivation = false;
  // Two seconds, ten times the simulated load, so only the withheld permission can be holding the
  // load back.
  engine.RunFrames(120);
  // EXPECT_FLOAT_EQ tolerates a few units in the last place on either side; this line also rules
  // out a value just above 0.9f.
  EXPECT_LE(load->progress(), 0.9f);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(built, 0);
  load->allowSceneActivation = true;
  engine.Step(1.0f / 60);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  EXPECT_NE(engine.Find("home"), nullptr);
  // Activation removed the old scene's object, while the one marked with DontDestroyOnLoad came
  // through.
  EXPECT_EQ(engine.Find("loading"), nullptr);
  EXPECT_NE(engine.Find("keeper"), nullptr);
}

// Counts its updates into a tally that outlives it; can take itself out of the updates or
// destroy another object at once.
class Ticker : public Component {
  TARVOLO_COMPONENT(Ticker)
 public:
  Ticker(int& ticks, bool updates = true) : ticks_(ticks), updates_(updates) {}
  bool wantsUpdates() const override { return updates_; }
  void Update() override { Tick(); }
  void LateUpdate() override { Tick(); }
  GameObject* victim = nullptr;

 private:
  void Tick() {
    ++ticks_;
    if (victim) engine().DestroyImmediate(victim);
    // Cleared so that the next tick does not use a pointer to an object already destroyed.
    victim = nullptr;
  }
  int& ticks_;
  bool updates_;
};

const MethodTable& Ticker::Methods() {
  static const MethodTable table;
  return table;
}

TEST_F(EngineLifecycle, UpdatesSkipWhatWantsNoneAndWhatWasDestroyedEarlierInTheFrame) {
  int stillTicks = 0, killerTicks = 0, victimTicks = 0;
  engine.CreateObject("still")->AddComponent<Ticker>(stillTicks, false);
  // Created before the victim so that its update comes first in the frame.
  auto* killer = engine.CreateObject("killer")->AddComponent<Ticker>(killerTicks);
  GameObject* victim = engine.CreateObject("victim");
  victim->AddComponent<Ticker>(victimTicks);
  engine.RunFrames(1);
  // One frame gives two ticks, one from Update and one from LateUpdate.
  ASSERT_EQ(victimTicks, 2);
  killer->victim = victim;
  engine.RunFrames(2);
  // Destroyed at once by the killer listed before it: neither its update nor its late one.
  EXPECT_EQ(victimTicks, 2);
  // Three frames at two ticks each: destroying another object does not cost the killer its own
  // late update.
  EXPECT_EQ(killerTicks, 6);
  EXPECT_EQ(stillTicks, 0);

  // One made after the victim's memory was freed (likely in that same memory) ticks once a pass.
  int newcomerTicks = 0;
  engine.CreateObject("newcomer")->AddComponent<Ticker>(newcomerTicks);
  engine.RunFrames(1);
  EXPECT_EQ(newcomerTicks, 2);
}

TEST_F(EngineLifecycle, FindWalksPathsOfActiveObjects) {
  GameObject* canvas = engine.CreateObject("Canvas");
  GameObject* panel = engine.CreateObject("PanelMain", &canvas->transform());
  engine.CreateObject("Start", &panel->transform());
  EXPECT_NE(engine.Find("Canvas/PanelMain/Start"), nullptr);
  panel->SetActive(false);
  // An inactive panel hides its child from the engine's search, but the transform's own search
  // below still finds it, with a path that starts beneath the canvas.
  EXPECT_EQ(engine.Find("Canvas/PanelMain/Start"), nullptr);
  EXPECT_NE(canvas->transform().Find("PanelMain/Start"), nullptr);
}

}  // namespace
}  // namespace tarvolo
