/*
 * Advances one game world in discrete frames and owns its objects, scenes, systems and routines.
 * Step moves the clock first and then calls the passes in a fixed order. Hooks may create,
 * destroy, enable or schedule while a pass is running, so such requests go into queues (starts,
 * awakes, delayed calls, destroys, a scene switch) that a later point of the frame drains.
 * RefreshParticipation turns changes of active state into Awake, OnEnable and OnDisable.
 * Destruction has two stages: DestroyTree marks, notifies and unlinks, and FreeDestroyed releases
 * the memory between passes.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/memory_store.h"

namespace tarvolo {

namespace {
// One per thread, so engines on different threads do not disturb each other. On one thread the
// engine last built, stepped or made current wins.
thread_local Engine* currentEngine = nullptr;
// A copy of the engine's time for code that has no engine at hand. It is only as fresh as the last
// SyncRoutineClock, which Step and StartRoutine call.
thread_local RoutineClock routineClock;
// Slack in seconds for comparing summed-up times with due times. Without it a sum that lands a
// hair too low would put the event off by a whole frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

RoutineClock& CurrentRoutineClock() { return routineClock; }

Engine* Engine::Current() { return currentEngine; }

void Engine::MakeCurrent() { currentEngine = this; }

// Two scenes exist from the start, the persistent one with id 0 and an empty active one with id 1,
// so objects can be created before any scene is loaded. Both have build index -1, which stands for
// no registered scene.
Engine::Engine(std::uint64_t seed)
    : store_(std::make_unique<MemoryStore>()), clock_(std::make_unique<FixedClock>()), random_(seed) {
  currentEngine = this;
  scenes_.push_back(std::make_unique<Scene>(nextSceneId_++, -1, "DontDestroyOnLoad"));
  persistentScene_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>(nextSceneId_++, -1, "Untitled"));
  activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
  // Components are told nothing at shutdown; routine frames go first since they may point
  // into components.
  for (RoutineEntry& entry : routines_) {
    if (entry.root) entry.root.destroy();
  }
  routines_.clear();
  // Systems go before the objects, so a system's destructor still runs while the objects exist.
  systems_.clear();
  objects_.clear();
  graveyard_.clear();
  if (currentEngine == this) currentEngine = nullptr;
}

// --- frame ---------------------------------------------------------------------------------

void Engine::SyncRoutineClock() const {
  routineClock.time = time_.time;
  routineClock.unscaledTime = time_.unscaledTime;
  routineClock.frame = time_.frameCount;
}

// Time moves before any hook runs, so all of the frame's passes compare due times with the same
// time_.time.
void Engine::Step(float unscaledSeconds) {
  currentEngine = this;
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaledSeconds;
  time_.unscaledTime += unscaledSeconds;
  // Only game time is capped and scaled. With a maximum of 0.1 and a time scale of 2, a frame of
  // 0.5 s advances game time by 0.2 s but unscaledTime by the full 0.5 s.
  time_.deltaTime = std::fmin(unscaledSeconds, time_.maximumDeltaTime) * time_.timeScale;
  // A running average that takes a fifth of the new value: 0.02 before and 0.01 now give 0.018.
  // The first frame has no history and takes its own delta.
  time_.smoothDeltaTime = time_.frameCount == 1 ? time_.deltaTime
                                                : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
  time_.time += time_.deltaTime;
  SyncRoutineClock();

  RunFixedSteps();
  // Input is fed after the physics steps, so FixedUpdate still sees the input state the previous
  // frame left behind.
  if (inputSource_) inputSource_->Feed(time_.frameCount, input_);
  input_.BeginFrame();
  // Starts come right before Update because RunUpdates skips components that have not started. One
  // that is enabled during Update therefore gets its Start and first Update in the next frame.
  RunStarts();
  RunUpdates(&Component::Update);
  RunDelayedCalls();
  RunRoutines(RoutinePhase::Frame);
  for (std::size_t index = 0; index < systems_.size(); ++index) systems_[index]->AfterUpdate(*this);
  RunUpdates(&Component::LateUpdate);
  RunRoutines(RoutinePhase::EndOfFrame);
  for (std::size_t index = 0; index < systems_.size(); ++index) systems_[index]->Render(*this);
  RunDestructions();
  // Runs before the switch, so a background load that completes now is activated in this same
  // frame.
  UpdateAsyncLoads();
  RunSceneSwitch();
}

void Engine::RunFrames(long frames, float unscaledSeconds) {
  for (long frame = 0; frame < frames; ++frame) Step(unscaledSeconds);
}

// Lets fixedTime catch up with game time in whole steps and carries the rest over. With a step of
// 0.02 and 0.05 s to cover, two steps run and 0.01 s waits for a later frame.
void Engine::RunFixedSteps() {
  float frameDelta = time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  // A step of zero or less would never reach the frame's time, so it turns physics off instead of
  // looping for ever.
  while (step > 0 && time_.fixedTime + step <= time_.time + kTimeEpsilon) {
    time_.fixedTime += step;
    // Hooks read deltaTime, so during a physics step it has to hold the step's length; the frame's
    // own value is put back after the loop.
    time_.deltaTime = step;
    RunUpdates(&Component::FixedUpdate);
    // By index: a system may be created inside another's pass (the first sound source made in a contact).
    for (std::size_t index = 0; index < systems_.size(); ++index) systems_[index]->FixedStep(*this, step);
    RunDestructions();  // objects destroyed in a contact go when the step is over
  }
  time_.deltaTime = frameDelta;
}

// Repeats until the queue is empty, so a component that is enabled by another's Start also starts
// in this frame. The queue is swapped out first because Start may add to it.
void Engine::RunStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<Handle<Component>> due;
    due.swap(pendingStarts_);
    for (const Handle<Component>& handle : due) {
      Component* component = handle.Get();
      // A component that is inactive now drops out of the queue without being started;
      // RefreshParticipation queues it again when it is next enabled. The started_ test also
      // covers one queued twice by being switched off and on.
      if (!component || component->started_ || !component->isActiveAndEnabled()) continue;
      // Set before the call, so a Start that disables and re-enables its own component does not
      // queue a second Start.
      component->started_ = true;
      component->Start();
    }
  }
}

void Engine::RunUpdates(void (Component::*hook)()) {
  // By index and up to the count at the start: an update may add components.
  const std::size_t count = updating_.size();
  for (std::size_t index = 0; index < count; ++index) {
    // The raw pointer stays valid for the whole pass: a destroyed component remains listed and
    // allocated until FreeDestroyed, and the test below skips it.
    Component* component = updating_[index];
    if (!component->started_ || component->destroyRequested() || !component->isActiveAndEnabled()) continue;
    (component->*hook)();
  }
}

// --- delayed calls --------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& component, std::string_view method, float delay, float repeat) {
  // The name is checked when the call is scheduled, so a misspelt method is logged at once and
  // never enters the queue.
  if (!component.methodTable().Find(method)) {
    spdlog::error("{} has no method '{}' to invoke", component.typeName(), method);
    return;
  }
  // Negative delays count as zero. A zero delay asked for in Update is still met in the same
  // frame, since delayed calls run after Update; asked for in LateUpdate, it waits for the next
  // frame.
  delayedCalls_.push_back({Handle<Component>(&component), std::string(method),
                           time_.time + std::fmax(delay, 0.0f), std::fmax(repeat, 0.0f), nextCallOrder_++});
}

void Engine::CancelInvokes(const Component& component, std::string_view method) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& call) {
    return call.target.Get() == &component && (method.empty() || call.method == method);
  });
}

bool Engine::HasInvoke(const Component& component, std::string_view method) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
    return call.target.Get() == &component && (method.empty() || call.method == method);
  });
}

// Picks the earliest due call afresh on each round, with the order number deciding ties, because
// the method called may add or cancel calls and so invalidate any iterator or sorted list.
void Engine::RunDelayedCalls() {
  std::erase_if(delayedCalls_, [](const DelayedCall& call) { return !call.target; });
  for (;;) {
    auto next = delayedCalls_.end();
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end(); ++it) {
      if (it->due > time_.time + kTimeEpsilon) continue;
      if (next == delayedCalls_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)) {
        next = it;
      }
    }
    if (next == delayedCalls_.end()) return;
    // Copied out because the entry may be erased below or moved in memory by what the method does.
    Handle<Component> target = next->target;
    std::string method = next->method;
    if (next->repeat > 0) {
      // The next due time counts from the last due time, not from now, so repeats do not drift.
      // With a repeat of 0.5 first due at 1.0, a frame that reaches 2.1 runs the method three
      // times, for 1.0, 1.5 and 2.0.
      next->due += next->repeat;
      // Rescheduled before the method runs, so the method can cancel its own repetition.
      next->order = nextCallOrder_++;
    } else {
      delayedCalls_.erase(next);
    }
    if (Component* component = target.Get(); component && !component->destroyRequested()) {
      component->CallMethod(method);
    }
  }
}

// --- routines ---------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& component, Routine routine) {
  if (!routine.valid()) return {};
  if (!component.gameObject().activeInHierarchy() || component.destroyRequested()) {
    spdlog::warn("{} on inactive object '{}' cannot start a routine", component.typeName(),
                 component.gameObject().name());
    return {};
  }
  // Another engine on this thread may have left its own time in the shared clock, and the routine
  // may read it in its first stretch.
  SyncRoutineClock();
  routines_.push_back({Handle<Component>(&component), routine.Release(), nextRoutineId_++});
  RoutineEntry& entry = routines_.back();
  RoutineId id{entry.id};
  // Runs the routine up to its first real wait before returning to the caller. In the Start phase
  // only an empty wait is ready, so even a wait that has already run out is held until a later
  // pass.
  AdvanceRoutine(entry, RoutinePhase::Start);
  return id;
}

// Frees the coroutine's frame but leaves the entry in the list with a null root, so loops over
// routines_ stay valid. RunRoutines sweeps such entries out.
void Engine::EndRoutine(RoutineEntry& entry) {
  if (entry.root) entry.root.destroy();
  entry.root = {};
}

void Engine::StopRoutine(const Component& component, RoutineId id) {
  for (RoutineEntry& entry : routines_) {
    if (!entry.root || entry.owner.Get() != &component || (id && entry.id != id.value)) continue;
    // Destroying a coroutine while it executes is undefined behaviour, so a routine that is
    // stopped from within itself is only flagged; AdvanceRoutine ends it once resume() returns.
    if (entry.running) entry.stopRequested = true;
    else EndRoutine(entry);
  }
}

void Engine::StopRoutinesOf(const Component& component) { StopRoutine(component, RoutineId{}); }

// Resumes the routine as often as its waits allow in this phase. It returns early when a wait is
// not ready and reaches EndRoutine when the root has finished or a stop was requested.
void Engine::AdvanceRoutine(RoutineEntry& entry, RoutinePhase phase) {
  std::vector<RoutineHandle> chain;
  while (entry.root && !entry.stopRequested) {
    // Routines can await routines, so only the innermost one can go on. The chain is rebuilt on
    // each round because a resume may have added or finished a child.
    chain.assign(1, entry.root);
    while (chain.back().promise().child) chain.push_back(chain.back().promise().child);
    RoutineHandle leaf = chain.back();
    RoutinePromise& promise = leaf.promise();

    if (leaf.done()) {
      // A failure is logged and goes no further here: a failed child is then handled like one that
      // finished, and a failed root simply ends.
      if (promise.failure) {
        try {
          std::rethrow_exception(promise.failure);
        } catch (const std::exception& error) {
          spdlog::error("routine of {} failed: {}", entry.owner ? entry.owner->typeName() : "?", error.what());
        } catch (...) {
          spdlog::error("routine failed with an unknown error");
        }
      }
      if (chain.size() == 1) break;
      // The finished child's frame belongs to the awaiting routine, which frees it on resuming.
      RoutinePromise& parent = chain[chain.size() - 2].promise();
      parent.child = {};
      // With its wait cleared, the parent is the new leaf and is ready on the next round, so it
      // goes on in the same phase in which its child ended.
      parent.wait = {};
      continue;
    }

    const RoutineWait& wait = promise.wait;
    bool ready = false;
    // Timed, next-frame and condition waits are met only in the Frame phase, which follows Update
    // and the delayed calls.
    switch (wait.kind) {
      case WaitKind::None: ready = true; break;
      case WaitKind::Seconds: ready = phase == RoutinePhase::Frame && time_.time + kTimeEpsilon >= wait.until; break;
      case WaitKind::RealSeconds:
        ready = phase == RoutinePhase::Frame && time_.unscaledTime + kTimeEpsilon >= wait.until;
        break;
      case WaitKind::NextFrame: ready = phase == RoutinePhase::Frame && time_.frameCount > wait.frame; break;
      case WaitKind::EndOfFrame: ready = phase == RoutinePhase::EndOfFrame; break;
      case WaitKind::Until: ready = phase == RoutinePhase::Frame && wait.check && wait.check(); break;
      case WaitKind::Child: ready = false; break;
    }
    if (!ready) return;
    // Cleared before the resume, because the routine stores its next wait while it runs and
    // clearing afterwards would wipe that out.
    promise.wait = {};
    entry.running = true;
    leaf.resume();
    entry.running = false;
    // The routine may have destroyed its own component; it must not be resumed again on behalf of
    // an owner that is gone.
    if (!entry.owner || entry.owner->destroyRequested()) entry.stopRequested = true;
  }
  EndRoutine(entry);
}

void Engine::RunRoutines(RoutinePhase phase) {
  ++routinePassDepth_;
  // A routine started by another during this pass is appended to the list and so still gets its
  // turn in it.
  for (RoutineEntry& entry : routines_) {
    if (!entry.root) continue;
    if (!entry.owner) {
      EndRoutine(entry);
      continue;
    }
    AdvanceRoutine(entry, phase);
  }
  --routinePassDepth_;
  if (routinePassDepth_ == 0) {
    // Entries are erased only when the outermost pass is over, since erasing sooner could remove
    // the one a loop is standing on.
    routines_.remove_if([](const RoutineEntry& entry) { return !entry.root && !entry.running; });
  }
}

// --- objects ---------------------------------------------------------------------------------

void Engine::Register(GameObject& object) { registry_.Add(object); }

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* object = owned.get();
  // Remembers the slot in objects_, so DestroyTree can remove the object without a search.
  // Whatever moves an object to another slot must update this.
  object->ownerIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  Register(*object);
  if (parent) {
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
    // The parent may be inactive, which makes the new object inactive in the hierarchy too.
    object->RefreshActiveInHierarchy();
  } else {
    // Only a root is given a scene id and listed in the scene here; the scene of a child is found
    // through its topmost ancestor.
    object->sceneId_ = activeScene_->id();
    activeScene_->roots_.push_back(object);
  }
  return object;
}

void Engine::RegisterComponent(Component& component) {
  registry_.Add(component);
  // Numbers only grow and components are appended, which keeps components_ sorted by registration.
  // The binary search in ComponentsMatching depends on that order.
  component.registration_ = ++registeredComponents_;
  components_.push_back(&component);
  if (component.wantsUpdates()) updating_.push_back(&component);
  RefreshParticipation(component);
}

Engine::ConstructionScope::~ConstructionScope() {
  // A template that instantiates another takes the depth from 1 to 2 and back; only the drop to 0
  // wakes the components.
  if (--engine_.constructionDepth_ > 0) return;
  std::vector<Handle<Component>> waiting;
  // Swapped out first, because an Awake may instantiate a template, which opens a new scope and
  // fills the queue again.
  waiting.swap(engine_.pendingAwakes_);
  for (const Handle<Component>& handle : waiting) {
    if (Component* component = handle.Get()) engine_.RefreshParticipation(*component);
  }
}

// Goes through the object's own components before its children, so a parent's Awake runs ahead of
// those below it.
void Engine::RefreshParticipation(GameObject& object) {
  // Copy first: Awake or OnEnable may add components or children.
  std::vector<Handle<Component>> components;
  for (const auto& component : object.components_) components.emplace_back(component.get());
  for (const Handle<Component>& handle : components) {
    if (Component* component = handle.Get()) RefreshParticipation(*component);
  }
  std::vector<Handle<GameObject>> children;
  for (Transform* child : object.transform_.children_) children.emplace_back(&child->gameObject());
  for (const Handle<GameObject>& child : children) {
    if (GameObject* live = child.Get()) RefreshParticipation(*live);
  }
}

// Compares what the component should be with the hooks it has already had and calls only what is
// missing, so repeated calls are harmless.
void Engine::RefreshParticipation(Component& component) {
  if (component.destroyRequested()) return;
  // Only components that have not awoken are held back during construction; the others react to
  // changes at once.
  if (constructionDepth_ > 0 && !component.awoken_) {
    pendingAwakes_.emplace_back(&component);
    return;
  }
  GameObject& object = component.gameObject();
  // Awake needs only an active object, not an enabled component. The flag is set before the call
  // so that a refresh triggered inside Awake cannot run it twice.
  if (!component.awoken_ && object.activeInHierarchy()) {
    component.awoken_ = true;
    component.Awake();
    if (component.destroyRequested()) return;
  }
  // Read again after Awake, which may have switched its own object off.
  bool active = object.activeInHierarchy();
  bool participates = active && component.enabled_ && component.awoken_;
  if (participates && !component.enabledCalled_) {
    component.enabledCalled_ = true;
    if (!component.started_) pendingStarts_.emplace_back(&component);
    component.OnEnable();
  } else if (!participates && component.enabledCalled_) {
    component.enabledCalled_ = false;
    component.OnDisable();
  }
  // Disabling just the component leaves its routines running; they stop only when its object is
  // inactive.
  if (!active) StopRoutinesOf(component);
}

void Engine::OnComponentEnabledChanged(Component& component) { RefreshParticipation(component); }

void Engine::RegisterTemplate(std::string path, TemplateBuilder builder) {
  templates_[std::move(path)] = std::move(builder);
}

void Engine::AddTemplateLoader(TemplateLoader loader) { templateLoaders_.push_back(std::move(loader)); }

void Engine::AddTemplatePrefetcher(TemplatePrefetcher prefetcher) {
  templatePrefetchers_.push_back(std::move(prefetcher));
}

void Engine::PrefetchTemplates(const std::vector<std::string>& paths) {
  std::vector<std::string> wanted;
  for (const std::string& path : paths) {
    if (!templates_.count(path)) wanted.push_back(path);
  }
  if (wanted.empty()) return;
  // Each prefetcher receives the whole list of paths that have no builder yet.
  for (const TemplatePrefetcher& prefetcher : templatePrefetchers_) prefetcher(wanted);
}

// More than a question: on a miss it asks the loaders in the order they were added and keeps the
// first builder it gets. A failure is not remembered, so the loaders are asked again next time.
bool Engine::HasTemplate(const std::string& path) {
  if (templates_.count(path)) return true;
  for (const TemplateLoader& loader : templateLoaders_) {
    if (TemplateBuilder builder = loader(*this, path)) {
      templates_[path] = std::move(builder);
      return true;
    }
  }
  return false;
}

void Engine::ReportAssetFault(std::string line) const {
  spdlog::error("{}", line);
  // Moved only after the line was logged; later faults are logged too but do not replace the
  // first.
  if (!assetFault_) assetFault_ = std::move(line);
}

GameObject* Engine::Instantiate(const std::string& path, Transform* parent) {
  if (!HasTemplate(path)) {
    ReportAssetFault("no template at resource path '" + path + "' (" + assetRoot_ + "/" + path + ".json)");
    return nullptr;
  }
  ConstructionScope scope(*this);
  // The builder may load further templates while it runs. That is fine because inserting into a
  // std::map leaves existing entries where they are.
  return templates_.find(path)->second(*this, parent);
}

GameObject* Engine::Instantiate(const std::string& path, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!HasTemplate(path)) {
    ReportAssetFault("no template at resource path '" + path + "' (" + assetRoot_ + "/" + path + ".json)");
    return nullptr;
  }
  ConstructionScope scope(*this);
  GameObject* root = templates_.find(path)->second(*this, parent);
  // Placed while the scope is still open, so the Awake calls of the new tree already see the final
  // position.
  if (root) root->transform().SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyRequested()) return;
  // Only queued: the object keeps running, unmarked, until RunDestructions finds it due. When it
  // is queued twice, the earlier due time takes effect.
  pendingDestroys_.push_back({Handle<Object>(object), time_.time + std::fmax(delaySeconds, 0.0f)});
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (!component || component->destroyRequested()) return;
  pendingDestroys_.push_back({Handle<Object>(component), time_.time + std::fmax(delaySeconds, 0.0f)});
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object && !object->destroyRequested()) DestroyTree(*object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Works on the topmost ancestor, so passing a child keeps its whole tree.
  GameObject& top = object->transform_.root().gameObject();
  if (top.sceneId_ == persistentScene_->id()) return;
  if (Scene* scene = SceneById(top.sceneId_)) std::erase(scene->roots_, &top);
  top.sceneId_ = persistentScene_->id();
  persistentScene_->roots_.push_back(&top);
}

// Works in passes over the whole tree, parents before children: mark all, then every OnDisable,
// then every OnDestroy, then the systems, then unlinking. A hook therefore sees the rest of the
// tree already marked but still in place.
void Engine::DestroyTree(GameObject& root) {
  std::vector<GameObject*> tree;
  auto collect = [&tree](auto&& self, GameObject& object) -> void {
    tree.push_back(&object);
    for (Transform* child : object.transform_.children_) self(self, child->gameObject());
  };
  collect(collect, root);

  for (GameObject* object : tree) {
    object->destroyRequested_ = true;
    for (auto& component : object->components_) component->destroyRequested_ = true;
    object->ForgetComponentLookups();
  }
  for (GameObject* object : tree) {
    for (auto& component : object->components_) {
      // OnDisable is owed only to components that had OnEnable, and OnDestroy below only to those
      // that had Awake.
      if (component->enabledCalled_) {
        component->enabledCalled_ = false;
        component->OnDisable();
      }
    }
  }
  for (GameObject* object : tree) {
    for (auto& component : object->components_) {
      if (component->awoken_) component->OnDestroy();
    }
  }
  for (GameObject* object : tree) {
    for (std::size_t index = 0; index < systems_.size(); ++index) systems_[index]->OnObjectDestroyed(*this, *object);
  }
  for (GameObject* object : tree) {
    for (auto& component : object->components_) DestroyComponentNow(*component);
  }

  // Must be read before detaching, for afterwards the topmost ancestor is the object itself and no
  // longer the one that carries the scene id.
  int sceneId = root.transform_.root().gameObject().sceneId_;
  root.transform_.DetachFromParent();
  root.RefreshActiveInHierarchy();
  if (Scene* scene = SceneById(sceneId)) std::erase(scene->roots_, &root);

  for (GameObject* object : tree) {
    registry_.Remove(*object);
    std::size_t index = object->ownerIndex_;
    // The object moves to the graveyard instead of being freed, as its own code may still be on
    // the call stack.
    graveyard_.push_back(std::move(objects_[index]));
    // The last object fills the gap: with five objects and index 1 removed, the one from slot 4
    // moves to slot 1. The test skips this when the removed object is itself the last, whose
    // pointer has just been moved away.
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->ownerIndex_ = index;
    }
    objects_.pop_back();
  }
}

void Engine::DestroyComponentNow(Component& component) {
  StopRoutinesOf(component);
  registry_.Remove(component);
  componentsDestroyed_ = true;
}

// Keeps one list per type and extends it only by components registered since the last search. The
// result may contain destroyed components, so callers have to filter.
const std::vector<Component*>& Engine::ComponentsMatching(std::type_index type,
                                                         bool (*matches)(const Component*)) const {
  TypedComponents& typed = componentsByType_[type];
  if (typed.seenUpTo == registeredComponents_) return typed.members;
  // The list of all is in registration order, so the ones not yet looked at are at its end.
  auto unseen = std::partition_point(components_.begin(), components_.end(), [&](const Component* component) {
    return component->registration_ <= typed.seenUpTo;
  });
  for (; unseen != components_.end(); ++unseen) {
    if (matches(*unseen)) typed.members.push_back(*unseen);
  }
  typed.seenUpTo = registeredComponents_;
  return typed.members;
}

void Engine::FreeDestroyed() {
  // Spares a walk through all the lists when nothing was destroyed since the last time.
  if (componentsDestroyed_) {
    componentsDestroyed_ = false;
    auto destroyed = [](const Component* component) { return component->destroyRequested(); };
    std::erase_if(components_, destroyed);
    std::erase_if(updating_, destroyed);
    for (auto& [type, typed] : componentsByType_) std::erase_if(typed.members, destroyed);
  }
  if (routinePassDepth_ == 0) graveyard_.clear();
}

void Engine::RunDestructions() {
  // Repeats because OnDisable or OnDestroy may ask for further destroys that are due at once;
  // these go in the same call.
  for (;;) {
    std::vector<Handle<Object>> due;
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& pending) {
      if (!pending.target) return true;
      if (pending.due > time_.time + kTimeEpsilon) return false;
      due.push_back(pending.target);
      return true;
    });
    if (due.empty()) break;
    for (const Handle<Object>& handle : due) {
      Object* target = handle.Get();
      // A target may already have gone with its parent earlier in this batch.
      if (!target || target->destroyRequested()) continue;
      if (auto* object = dynamic_cast<GameObject*>(target)) {
        DestroyTree(*object);
      } else if (auto* component = dynamic_cast<Component*>(target)) {
        component->destroyRequested_ = true;
        component->gameObject_->ForgetComponentLookups();
        if (component->enabledCalled_) {
          component->enabledCalled_ = false;
          component->OnDisable();
        }
        if (component->awoken_) component->OnDestroy();
        DestroyComponentNow(*component);
        auto& list = component->gameObject_->components_;
        auto owned = std::find_if(list.begin(), list.end(), [&](auto& entry) { return entry.get() == component; });
        if (owned != list.end()) {
          // Kept alive in a holder object until the graveyard is emptied.
          auto holder = std::make_unique<GameObject>(*this, "destroyed component");
          // Moving the unique_ptr does not move the component, so pointers to it in components_
          // and updating_ stay valid until FreeDestroyed removes them.
          holder->components_.push_back(std::move(*owned));
          list.erase(owned);
          graveyard_.push_back(std::move(holder));
        }
      }
    }
  }
  FreeDestroyed();
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  sceneDefinitions_[buildIndex] = {std::move(name), std::move(builder)};
}

void Engine::LoadScene(int buildIndex) {
  if (!sceneDefinitions_.count(buildIndex)) {
    spdlog::error("no scene with build index {}", buildIndex);
    return;
  }
  // Only noted here, so the last request made before the switch wins.
  pendingScene_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex_ = buildIndex;
  operation->startedAt_ = time_.unscaledTime;
  if (!sceneDefinitions_.count(buildIndex)) {
    spdlog::error("no scene with build index {}", buildIndex);
    // An unknown scene gives an operation that is already done rather than null, so a caller
    // waiting for it does not wait for ever.
    operation->done_ = true;
    return operation;
  }
  asyncLoads_.push_back(operation);
  return operation;
}

void Engine::UpdateAsyncLoads() {
  for (auto& operation : asyncLoads_) {
    double elapsed = time_.unscaledTime - operation->startedAt_;
    // With the default of 0.1 s, an elapsed 0.05 s gives a progress of 0.45. A duration of zero
    // counts as loaded at once, which also avoids dividing by zero.
    float loaded = simulatedLoadSeconds_ <= 0 ? 1.0f
                                              : static_cast<float>(std::fmin(1.0, elapsed / simulatedLoadSeconds_));
    operation->progress_ = 0.9f * loaded;
    // A load whose activation is held back stays at 0.9. One that finds another switch pending
    // also stays in the list and tries again next frame.
    if (loaded >= 1.0f && operation->allowSceneActivation && pendingScene_ < 0) {
      pendingScene_ = operation->buildIndex_;
    }
  }
}

void Engine::RunSceneSwitch() {
  if (pendingScene_ < 0) return;
  int buildIndex = pendingScene_;
  // Reset before activating, so a scene load requested while the new scene is built is kept for
  // the next frame.
  pendingScene_ = -1;
  ActivateScene(buildIndex);
  std::erase_if(asyncLoads_, [&](const std::shared_ptr<AsyncOperation>& operation) {
    // Completes every operation for this scene that allows activation, even when the switch came
    // from a plain LoadScene; loads of other scenes stay queued.
    if (operation->buildIndex_ != buildIndex || !operation->allowSceneActivation) return false;
    operation->progress_ = 1.0f;
    operation->done_ = true;
    return true;
  });
}

void Engine::ActivateScene(int buildIndex) {
  // A copy, because DestroyTree erases each root from the scene's own list.
  std::vector<GameObject*> roots = activeScene_->roots_;
  for (GameObject* root : roots) {
    if (!root->destroyRequested()) DestroyTree(*root);
  }
  pendingDestroys_.clear();
  int oldId = activeScene_->id();
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& scene) { return scene->id() == oldId; });
  const SceneDefinition& definition = sceneDefinitions_.at(buildIndex);
  scenes_.push_back(std::make_unique<Scene>(nextSceneId_++, buildIndex, definition.name));
  // Set before the builder runs, because CreateObject puts new roots into the active scene.
  activeScene_ = scenes_.back().get();
  {
    ConstructionScope scope(*this);
    definition.builder(*this, *activeScene_);
  }
  FreeDestroyed();  // with any duplicate the builder destroyed at once
}

Scene* Engine::SceneById(int id) const {
  for (const auto& scene : scenes_) {
    if (scene->id() == id) return scene.get();
  }
  return nullptr;
}

GameObject* Engine::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // The active scene is searched before the persistent one. When several roots share the name, the
  // search moves on until one leads to an active object.
  for (const Scene* scene : {activeScene_, persistentScene_}) {
    for (GameObject* root : scene->roots_) {
      if (root->name() != rootName || root->destroyRequested()) continue;
      Transform* found = root->transform_.Find(rest);
      if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
  }
  return nullptr;
}

void Engine::SetApplicationPaused(bool paused) {
  applicationPaused_ = paused;
  // Handles in a separate list, since a listener may add or destroy components while the others
  // are still being told. Disabled components are told too, as long as they have awoken.
  std::vector<Handle<Component>> listeners(components_.begin(), components_.end());
  for (const Handle<Component>& handle : listeners) {
    if (Component* component = handle.Get(); component && component->awoken_) component->OnApplicationPause(paused);
  }
}

}  // namespace tarvolo
