// Templates and scene layouts described as JSON files under the asset folder, found by
// resource path. See docs/templates.md for the format.
//
//   auto library = InstallTemplateLoader(engine);      // engine.Instantiate finds them now
//   engine.RegisterScene(1, "Home", LayoutScene(library, "Scenes/Home"));
//
// Every file is checked when it is first loaded (known components, known fields, values of
// the right kind); paths of references are checked when the tree is built. A broken file
// builds nothing: the error names the file, the object and the problem, goes to the log and
// stays readable in lastError().
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/template/component_registry.h"

namespace tarvolo {

struct TemplatePlan;

class TemplateLibrary : public std::enable_shared_from_this<TemplateLibrary> {
 public:
  static std::shared_ptr<TemplateLibrary> Create(std::string assetRoot,
                                                 const ComponentRegistry& registry = ComponentRegistry::Global());
  ~TemplateLibrary();

  /// A builder for the template at a resource path ("Enemies/Enemy_007"): the file
  /// "<path>.json", or else, for a path ending in a number, the member of the family file
  /// "<prefix>#.json" ("Enemies/Enemy_#.json"). Empty when there is no such template or its
  /// file is broken.
  TemplateBuilder Load(const std::string& path);
  /// Builds the layout's objects ("Scenes/Home" reads "Scenes/Home.json") as root objects of
  /// the active scene. False on an error, with nothing built.
  bool BuildLayout(Engine& engine, const std::string& path);

  /// Reads and checks these templates on a thread of the library's own, so that their first
  /// Load finds them ready instead of reading them in the middle of a frame. A Load of one
  /// still on its way waits for it; one that fails here is read again by Load, which reports
  /// the problem as ever.
  void Prefetch(const std::vector<std::string>& paths);
  /// From now on every broken file is also reported to `engine` as an asset fault, which
  /// ends a game run: a game without one of its files cannot be played.
  void ReportFaultsTo(const Engine& engine) { faultsTo_ = &engine; }

  /// The last problem met, for tests and tools; empty when the last load went well.
  const std::string& lastError() const { return lastError_; }

 private:
  /// A template read and checked, or why not: `report` when the file is broken (an error for
  /// the log), not when it is merely missing.
  struct PlanOutcome {
    std::shared_ptr<const TemplatePlan> plan;
    std::string error;
    bool report = false;
  };

  TemplateLibrary(std::string assetRoot, const ComponentRegistry& registry);
  /// Reads nothing but the files and the registry: safe on the prefetching thread.
  PlanOutcome ReadPlan(const std::string& path) const;
  PlanOutcome ReadFamilyMember(const std::string& path) const;
  /// The prefetched plan of `path`, waiting for it while it is being read; none when it was
  /// not asked for (or failed), and then it is no longer asked for.
  std::shared_ptr<const TemplatePlan> TakePrefetched(const std::string& path);
  void PrefetchLoop();
  void Report(std::string error);

  std::string assetRoot_;
  const ComponentRegistry& registry_;
  std::map<std::string, std::shared_ptr<const TemplatePlan>> layouts_;  // checked once, built per scene load
  std::string lastError_;
  const Engine* faultsTo_ = nullptr;
  static constexpr int kMaxNesting = 16;
  int buildDepth_ = 0;  // templates being built inside one another right now

  std::mutex prefetchLock_;
  std::condition_variable prefetchChanged_;
  std::deque<std::string> prefetchQueue_;
  std::string prefetching_;  // the path the thread is reading now, or empty
  std::map<std::string, std::shared_ptr<const TemplatePlan>> prefetched_;
  bool stopping_ = false;
  std::thread prefetcher_;  // started by the first Prefetch
};

/// Lets `engine` find JSON templates under its asset root (or the built-in asset folder when
/// none is set). The engine keeps the library alive; the returned pointer is for layouts.
std::shared_ptr<TemplateLibrary> InstallTemplateLoader(Engine& engine,
                                                       const ComponentRegistry& registry = ComponentRegistry::Global());

/// A scene builder for Engine::RegisterScene that fills the scene from a layout file. A
/// broken layout leaves the scene empty, with the error in the log.
SceneBuilder LayoutScene(std::shared_ptr<TemplateLibrary> library, std::string path);

}  // namespace tarvolo
