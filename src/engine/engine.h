// One instance of our game engine: its objects, scenes, time, random generator, input,
// delayed calls, routines and the systems (physics, animation, rendering, audio) that plug
// into its frame. Frame order:
//   physics steps and trigger contacts; input; Start and Update; delayed calls and routines
//   that are due; LateUpdate; end-of-frame routines; render; destruction of objects whose
//   time has come; a requested scene switch.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace tarvolo {

/// A subsystem that takes part in the frame. Physics, animation and audio are systems;
/// the renderer of the desktop front end is one too.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// One physics step of `dt` seconds of game time.
  virtual void FixedStep(Engine& /*engine*/, float /*dt*/) {}
  /// After Update and the routines, before LateUpdate (animation poses, particles).
  virtual void AfterUpdate(Engine& /*engine*/) {}
  virtual void Render(Engine& /*engine*/) {}
  /// An object is about to be destroyed: forget anything that points at it.
  virtual void OnObjectDestroyed(Engine& /*engine*/, GameObject& /*object*/) {}
};

/// Builds an object tree from a template; returns its root (already attached to `parent`).
using TemplateBuilder = std::function<GameObject*(Engine&, Transform* parent)>;
/// Tries to make a builder for a resource path it knows (JSON templates under assets/).
using TemplateLoader = std::function<TemplateBuilder(Engine&, const std::string& path)>;
/// Starts reading templates ahead of their first use, away from the frame (see Engine::PrefetchTemplates).
using TemplatePrefetcher = std::function<void(const std::vector<std::string>& paths)>;

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine whose frame is running on this thread (or the last one created on it).
  static Engine* Current();
  /// Makes this engine the current one again, as its Step does (after another engine's work
  /// between frames).
  void MakeCurrent();

  // --- frame -----------------------------------------------------------------------------
  /// Runs one frame of `unscaledSeconds` real time.
  void Step(float unscaledSeconds);
  /// Runs `frames` frames of a fixed duration (headless).
  void RunFrames(long frames, float unscaledSeconds = 1.0f / 60.0f);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  void SetInputSource(InputSource* source) { inputSource_ = source; }

  /// Screen size in pixels (the window, or the headless virtual screen).
  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size) { screenSize_ = size; }

  /// Tells every component that the application was paused or resumed.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // --- objects ---------------------------------------------------------------------------
  /// Creates an empty, active object in the active scene, or under `parent`.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Builds the template at `path` ("Enemies/Enemy_007") under `parent`, or nullptr with an
  /// error in the log when no template has that path.
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  GameObject* Instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  void RegisterTemplate(std::string path, TemplateBuilder builder);
  void AddTemplateLoader(TemplateLoader loader);
  void AddTemplatePrefetcher(TemplatePrefetcher prefetcher);
  bool HasTemplate(const std::string& path);
  /// Templates that will be wanted soon (the next level's map): the loaders read them on a
  /// thread of their own, so their first Instantiate does not read files in the frame.
  void PrefetchTemplates(const std::vector<std::string>& paths);

  /// Destroys the object (and its children) at the end of the frame in which `delaySeconds`
  /// of game time have passed.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  /// Destroys at once. Only for an object that must not run at all (a duplicate singleton).
  void DestroyImmediate(GameObject* object);
  /// Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  /// True when Destroy was asked for exactly this object and its time has come: it goes at the
  /// end of this physics step or frame. Physics drops the contacts of such objects.
  bool IsDestroyDue(const Object& target) const {
    for (const PendingDestroy& pending : pendingDestroys_) {
      if (pending.target.Get() == &target && pending.due <= time_.time + 1e-9) return true;
    }
    return false;
  }

  /// The active object at a path of names from a root ("Canvas/PanelMain"), or nullptr.
  GameObject* Find(std::string_view path) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  std::size_t liveObjectCount() const { return objects_.size(); }

  /// Builds objects inside a template: their components awake together when the outermost
  /// scope closes, after every field has been set.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& engine) : engine_(engine) { ++engine_.constructionDepth_; }
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

  // --- scenes ----------------------------------------------------------------------------
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  /// Switches to the scene at the end of this frame.
  void LoadScene(int buildIndex);
  bool HasScene(int buildIndex) const { return sceneDefinitions_.count(buildIndex) > 0; }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene* activeScene() const { return activeScene_; }
  /// The scene that will become active when the current frame ends, if one is pending.
  bool sceneSwitchPending() const { return pendingScene_ >= 0; }
  /// How long a background load takes before it reports 0.9 (headless runs and tests).
  void SetSimulatedLoadSeconds(float seconds) { simulatedLoadSeconds_ = seconds; }

  // --- systems and services -------------------------------------------------------------
  template <class T, class... Args>
  T& AddSystem(Args&&... args);
  template <class T>
  T* GetSystem() const;

  void SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
  KeyValueStore& store() { return *store_; }
  const KeyValueStore& store() const { return *store_; }
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  const Clock& clock() const { return *clock_; }
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }
  const std::string& deviceId() const { return deviceId_; }
  void SetAssetRoot(std::string root) { assetRoot_ = std::move(root); }
  const std::string& assetRoot() const { return assetRoot_; }
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::string& dataDir() const { return dataDir_; }
  /// An asset the game needs is missing or broken: `line` names the file and the problem.
  /// The first report is kept (and logged); the runners end the game with it. A report
  /// changes nothing in the world, so readers of assets may make it through a const engine.
  void ReportAssetFault(std::string line) const;
  const std::optional<std::string>& assetFault() const { return assetFault_; }

  // --- used by Component -----------------------------------------------------------------
  void ScheduleInvoke(Component& component, std::string_view method, float delay, float repeat);
  void CancelInvokes(const Component& component, std::string_view method);  // empty: all
  bool HasInvoke(const Component& component, std::string_view method) const;  // empty: any
  RoutineId StartRoutine(Component& component, Routine routine);
  void StopRoutine(const Component& component, RoutineId id);  // null id: all of them
  void OnComponentEnabledChanged(Component& component);

 private:
  friend class GameObject;
  friend class ConstructionScope;

  struct DelayedCall {
    Handle<Component> target;
    std::string method;
    double due;
    float repeat;  // 0: once
    std::uint64_t order;
  };
  struct RoutineEntry {
    Handle<Component> owner;
    RoutineHandle root;  // null once the routine has ended or was stopped
    std::uint64_t id;
    bool running = false;        // inside resume(): its frame must not be destroyed now
    bool stopRequested = false;  // stop asked while running; ends at its next wait
  };
  enum class RoutinePhase { Start, Frame, EndOfFrame };

  void RunFixedSteps();
  void RunStarts();
  void RunUpdates(void (Component::*hook)());
  void RunDelayedCalls();
  void RunRoutines(RoutinePhase phase);
  void AdvanceRoutine(RoutineEntry& entry, RoutinePhase phase);
  void EndRoutine(RoutineEntry& entry);
  void RunDestructions();
  void RunSceneSwitch();
  void UpdateAsyncLoads();

  /// Every component that is a T, in creation order, including those being destroyed now.
  template <class T>
  const std::vector<Component*>& ComponentsOfType() const {
    return ComponentsMatching(typeid(T), [](const Component* component) {
      return dynamic_cast<const T*>(component) != nullptr;
    });
  }
  /// A component from the list of T as a T (only a cast across to an interface needs a check).
  template <class T>
  static T* KnownToBe(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(component);
    else return dynamic_cast<T*>(component);
  }
  const std::vector<Component*>& ComponentsMatching(std::type_index type, bool (*matches)(const Component*)) const;
  /// Drops the destroyed components from every list, while they can still be asked whether
  /// they are destroyed, then frees the graveyard unless a routine is running (its frame may
  /// belong to a destroyed component). The only place the graveyard is emptied in a frame.
  void FreeDestroyed();

  void Register(GameObject& object);
  void RegisterComponent(Component& component);
  /// Brings every component under `object` in line with its object's active state.
  void RefreshParticipation(GameObject& object);
  void RefreshParticipation(Component& component);
  void DestroyTree(GameObject& object);
  void DestroyComponentNow(Component& component);
  void StopRoutinesOf(const Component& component);
  void ActivateScene(int buildIndex);
  Scene* SceneById(int id) const;
  void SyncRoutineClock() const;

  ObjectRegistry registry_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every live object
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at a safe point of the frame
  // Every component in creation order, and those of them that want updates. A destroyed one
  // stays listed, marked destroyRequested, until the end of the frame's destructions.
  std::vector<Component*> components_;
  std::vector<Component*> updating_;
  std::uint64_t registeredComponents_ = 0;  // the last component's registration number
  bool componentsDestroyed_ = false;        // since the lists were last cleaned
  // The components of each type asked for by FindObjectsOfType, so a search looks only at
  // those of its type instead of type-checking every component of the scene. Each list is
  // brought up to date with the components registered since its last search.
  struct TypedComponents {
    std::vector<Component*> members;
    std::uint64_t seenUpTo = 0;  // registration number of the last component looked at
  };
  mutable std::unordered_map<std::type_index, TypedComponents> componentsByType_;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<Component>> pendingAwakes_;
  int constructionDepth_ = 0;

  std::vector<DelayedCall> delayedCalls_;
  std::uint64_t nextCallOrder_ = 0;
  std::list<RoutineEntry> routines_;  // stable references while routines start routines
  std::uint64_t nextRoutineId_ = 1;
  int routinePassDepth_ = 0;

  struct PendingDestroy {
    Handle<Object> target;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroys_;

  struct SceneDefinition {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, SceneDefinition> sceneDefinitions_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // the active scene and the persistent one
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  int nextSceneId_ = 0;
  int pendingScene_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  float simulatedLoadSeconds_ = 0.1f;

  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::vector<TemplateLoader> templateLoaders_;
  std::vector<TemplatePrefetcher> templatePrefetchers_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unique_ptr<KeyValueStore> store_;
  mutable std::optional<std::string> assetFault_;
  std::unique_ptr<Clock> clock_;  // set by the app; tests set a fixed one
  std::string deviceId_ = "headless-device";
  std::string assetRoot_;
  std::string dataDir_;

  Time time_;
  Random random_;
  Input input_;
  InputSource* inputSource_ = nullptr;
  Vector2 screenSize_{450, 800};
  bool applicationPaused_ = false;
  float fixedAccumulator_ = 0;
};

template <class T>
T* Engine::FindObjectOfType() const {
  for (Component* component : ComponentsOfType<T>()) {
    if (!component->destroyRequested() && component->isActiveAndEnabled()) return KnownToBe<T>(component);
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
  std::vector<T*> found;
  for (Component* component : ComponentsOfType<T>()) {
    if (component->destroyRequested() || !component->isActiveAndEnabled()) continue;
    found.push_back(KnownToBe<T>(component));
  }
  return found;
}

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
  auto system = std::make_unique<T>(std::forward<Args>(args)...);
  T& raw = *system;
  systems_.push_back(std::move(system));
  return raw;
}

template <class T>
T* Engine::GetSystem() const {
  for (const auto& system : systems_) {
    if (auto* match = dynamic_cast<T*>(system.get())) return match;
  }
  return nullptr;
}

}  // namespace tarvolo
