/*
 * Turns asset paths into builders of game objects by compiling JSON files into plans. Load uses a
 * plan prepared by the prefetch thread if there is one and otherwise calls ReadPlan itself, which
 * falls back to a numbered family file when the exact file is missing. prefetchLock_ guards the
 * queue, the path in progress and the finished plans. lastError_, buildDepth_ and layouts_ are
 * used without that lock, so loading, building and laying out scenes belong on one thread.
 */
#include "engine/template/template_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/template/template_plan.h"
#include "engine/template/template_variables.h"

namespace tarvolo {

namespace {

// Missing lets ReadPlan try a family file; Broken ends the search and is reported.
enum class ReadResult { Read, Missing, Broken };

ReadResult ReadJsonFile(const std::string& fullPath, const std::string& shownName, nlohmann::json& out,
                        std::string& error) {
  std::ifstream file(fullPath);
  if (!file) {
    error = shownName + ": no such file";
    return ReadResult::Missing;
  }
  std::stringstream text;
  text << file.rdbuf();
  try {
    out = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& failure) {
    // Not only syntax: a number too large for a double (1e999) is refused as out of range.
    error = shownName + ": not valid JSON: " + failure.what();
    return ReadResult::Broken;
  }
  return ReadResult::Read;
}

// Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole path is returned.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// Splits "Enemies/Enemy_007" into "Enemies/Enemy_" and "007"; false without a number at the end.
bool SplitNumber(const std::string& path, std::string& prefix, std::string& number) {
  std::size_t start = path.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
  // Nine digits at most keep the later std::stol calls in range even where long has 32 bits.
  if (start == path.size() || path.size() - start > 9) return false;
  prefix = path.substr(0, start);
  number = path.substr(start);
  return true;
}

/// Whether a family lists the member, by its own entry or by its range of numbers.
bool FamilyHas(const nlohmann::json& family, const std::string& number) {
  // Entries are matched as text, so "7" and "007" are different members.
  auto members = family.find("members");
  if (members != family.end() && members->is_object() && members->contains(number)) return true;
  auto range = family.find("range");
  if (range == family.end() || !range->is_array() || range->size() != 2 || !(*range)[0].is_number_integer() ||
      !(*range)[1].is_number_integer()) {
    return false;
  }
  int digits = family.value("digits", 0);
  // With "digits" 3, "007" passes and "7" does not; zero or no "digits" allows any width.
  if (digits > 0 && static_cast<int>(number.size()) != digits) return false;
  // std::stol reads base ten, so "007" is 7. Both ends of the range are included.
  long value = std::stol(number);
  return value >= (*range)[0].get<long>() && value <= (*range)[1].get<long>();
}

}  // namespace

// Load calls shared_from_this, which requires the library to be owned by a shared_ptr.
std::shared_ptr<TemplateLibrary> TemplateLibrary::Create(std::string assetRoot, const ComponentRegistry& registry) {
  return std::shared_ptr<TemplateLibrary>(new TemplateLibrary(std::move(assetRoot), registry));
}

TemplateLibrary::TemplateLibrary(std::string assetRoot, const ComponentRegistry& registry)
    : assetRoot_(std::move(assetRoot)), registry_(registry) {}

TemplateLibrary::~TemplateLibrary() {
  {
    // Setting the flag under the lock keeps the loop from missing the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard lock(prefetchLock_);
    stopping_ = true;
  }
  prefetchChanged_.notify_all();
  // Waits for a file being read to finish; paths still queued are dropped.
  if (prefetcher_.joinable()) prefetcher_.join();
}

void TemplateLibrary::Report(std::string error) {
  // The folder is added only for the fault receiver; lastError_ keeps the shorter text.
  if (faultsTo_) faultsTo_->ReportAssetFault(error + " (in the asset folder " + assetRoot_ + ")");
  else spdlog::error("{}", error);
  lastError_ = std::move(error);
}

void TemplateLibrary::Prefetch(const std::vector<std::string>& paths) {
#if defined(__EMSCRIPTEN__)
  // A page has no threads of its own here: its templates are read when they are first used.
  (void)paths;
  return;
#endif
  {
    std::lock_guard lock(prefetchLock_);
    for (const std::string& path : paths) {
      // Skips paths that are being read, already prepared or already queued, so none is prepared
      // twice at once.
      if (path == prefetching_ || prefetched_.count(path) ||
          std::find(prefetchQueue_.begin(), prefetchQueue_.end(), path) != prefetchQueue_.end()) {
        continue;
      }
      prefetchQueue_.push_back(path);
    }
    // The thread starts with the first call and serves later ones. TakePrefetched relies on
    // joinable() to tell whether it was ever started.
    if (!prefetcher_.joinable()) prefetcher_ = std::thread([this] { PrefetchLoop(); });
  }
  prefetchChanged_.notify_all();
}

void TemplateLibrary::PrefetchLoop() {
  std::unique_lock lock(prefetchLock_);
  for (;;) {
    prefetchChanged_.wait(lock, [this] { return stopping_ || !prefetchQueue_.empty(); });
    if (stopping_) return;
    // Taking the path off the queue and marking it as in progress happen under one lock, so other
    // threads never see it in neither place.
    prefetching_ = std::move(prefetchQueue_.front());
    prefetchQueue_.pop_front();
    // Reading happens unlocked so that callers can queue or take other plans meanwhile.
    lock.unlock();
    PlanOutcome outcome = ReadPlan(prefetching_);
    lock.lock();
    // A failure is dropped here without a report. Load then finds no plan, reads the file again
    // and deals with the error on its own thread.
    if (outcome.plan) prefetched_[prefetching_] = std::move(outcome.plan);
    prefetching_.clear();
    // Wakes a TakePrefetched call that may be waiting for this path.
    prefetchChanged_.notify_all();
  }
}

std::shared_ptr<const TemplatePlan> TemplateLibrary::TakePrefetched(const std::string& path) {
  std::unique_lock lock(prefetchLock_);
  if (!prefetcher_.joinable()) return nullptr;
  // If the path is being read right now, waiting for it avoids reading it a second time.
  prefetchChanged_.wait(lock, [&] { return prefetching_ != path; });
  // A path still in the queue is withdrawn, because the caller will now read it itself.
  std::erase(prefetchQueue_, path);
  auto found = prefetched_.find(path);
  if (found == prefetched_.end()) return nullptr;
  std::shared_ptr<const TemplatePlan> plan = std::move(found->second);
  // A plan is handed out once; a later Load reads the file again unless it was prefetched anew.
  prefetched_.erase(found);
  return plan;
}

TemplateBuilder TemplateLibrary::Load(const std::string& path) {
  lastError_.clear();
  std::shared_ptr<const TemplatePlan> plan = TakePrefetched(path);
  if (!plan) {
    PlanOutcome outcome = ReadPlan(path);
    if (!outcome.plan) {
      // A missing template only sets lastError_, while a broken one is also reported.
      if (outcome.report) Report(std::move(outcome.error));
      else lastError_ = std::move(outcome.error);
      return {};
    }
    plan = std::move(outcome.plan);
  }
  // The builder shares ownership of the library and plan, so it can run repeatedly and after the
  // caller has let go of both.
  return [library = shared_from_this(), plan](Engine& engine, Transform* parent) -> GameObject* {
    // buildDepth_ counts builders running inside one another, which stops a template that contains
    // itself from recursing without end.
    if (library->buildDepth_ >= kMaxNesting) {
      library->Report(plan->file + ": templates nest more than " + std::to_string(kMaxNesting) +
                      " deep (does a template contain itself?)");
      return nullptr;
    }
    std::string error;
    ++library->buildDepth_;
    std::vector<GameObject*> roots = BuildPlan(engine, *plan, parent, error);
    --library->buildDepth_;
    if (roots.empty()) {
      library->Report(error);
      return nullptr;
    }
    return roots.front();
  };
}

// Returns errors in the outcome instead of reporting them, because it also runs on the prefetch
// thread.
TemplateLibrary::PlanOutcome TemplateLibrary::ReadPlan(const std::string& path) const {
  nlohmann::json description;
  PlanOutcome outcome;
  switch (ReadJsonFile(assetRoot_ + "/" + path + ".json", path + ".json", description, outcome.error)) {
    case ReadResult::Broken: outcome.report = true; return outcome;
    case ReadResult::Missing: return ReadFamilyMember(path);
    case ReadResult::Read: break;
  }
  auto compiled = std::make_shared<TemplatePlan>();
  if (!CompileTemplate(description, path + ".json", LastSegment(path), registry_, *compiled, outcome.error)) {
    outcome.report = true;
    return outcome;
  }
  outcome.plan = std::move(compiled);
  return outcome;
}

TemplateLibrary::PlanOutcome TemplateLibrary::ReadFamilyMember(const std::string& path) const {
  std::string prefix, number, error;
  if (!SplitNumber(path, prefix, number)) return {nullptr, path + ".json: no such file", false};
  // "Enemies/Enemy_007" looks for "Enemies/Enemy_#.json".
  std::string familyFile = prefix + "#.json";
  nlohmann::json family;
  switch (ReadJsonFile(assetRoot_ + "/" + familyFile, familyFile, family, error)) {
    case ReadResult::Missing: return {nullptr, path + ".json: no such file, nor a family " + familyFile, false};
    case ReadResult::Broken: return {nullptr, error, true};
    case ReadResult::Read: break;
  }
  std::string shownFile = familyFile + " (member " + number + ")";
  if (!family.is_object() || !family.contains("template")) {
    return {nullptr, familyFile + ": a family needs a \"template\"", true};
  }
  // Like a missing file, an unlisted member is not marked for reporting.
  if (!FamilyHas(family, number)) return {nullptr, familyFile + ": the family has no member " + number, false};
  // Later values win: defaults first, then the member's own entry, then the number and id. A
  // member known only by its range gets the defaults.
  nlohmann::json variables = family.value("defaults", nlohmann::json::object());
  if (auto members = family.find("members"); members != family.end() && members->contains(number)) {
    variables.update((*members)[number]);
  }
  // For "007", "number" is the integer 7 and "id" keeps the text with its zeros.
  variables["number"] = std::stol(number);
  variables["id"] = number;
  nlohmann::json description = family["template"];
  auto plan = std::make_shared<TemplatePlan>();
  if (!SubstituteVariables(description, variables, error) ||
      !CompileTemplate(description, shownFile, LastSegment(path), registry_, *plan, error)) {
    // rfind with position 0 tests whether the error already starts with the file name, so it is
    // not added twice.
    return {nullptr, error.rfind(shownFile, 0) == 0 ? error : shownFile + ": " + error, true};
  }
  return {std::move(plan), {}, false};
}

bool TemplateLibrary::BuildLayout(Engine& engine, const std::string& path) {
  lastError_.clear();
  std::string error;
  // Compiled layouts are kept by path, so later edits to the file are not seen. Failures are not
  // kept, so the next call tries again.
  auto cached = layouts_.find(path);
  if (cached == layouts_.end()) {
    nlohmann::json description;
    auto plan = std::make_shared<TemplatePlan>();
    if (ReadJsonFile(assetRoot_ + "/" + path + ".json", path + ".json", description, error) != ReadResult::Read ||
        !CompileLayout(description, path + ".json", registry_, *plan, error)) {
      Report("scene layout " + error);
      return false;
    }
    cached = layouts_.emplace(path, plan).first;
  }
  // A layout without roots legitimately builds nothing; an empty result is an error only when the
  // plan has roots.
  if (BuildPlan(engine, *cached->second, nullptr, error).empty() && !cached->second->roots.empty()) {
    Report("scene layout " + error);
    return false;
  }
  return true;
}

std::shared_ptr<TemplateLibrary> InstallTemplateLoader(Engine& engine, const ComponentRegistry& registry) {
  std::string root = engine.assetRoot().empty() ? std::string(TARVOLO_ASSET_DIR) : engine.assetRoot();
  std::shared_ptr<TemplateLibrary> library = TemplateLibrary::Create(root, registry);
  // Both lambdas share ownership of the library, so it lives on while either exists, even if the
  // caller discards the returned pointer.
  engine.AddTemplateLoader([library](Engine&, const std::string& path) { return library->Load(path); });
  engine.AddTemplatePrefetcher([library](const std::vector<std::string>& paths) { library->Prefetch(paths); });
  return library;
}

SceneBuilder LayoutScene(std::shared_ptr<TemplateLibrary> library, std::string path) {
  return [library = std::move(library), path = std::move(path)](Engine& engine, Scene&) {
    // The result is not passed on; a failure is made known through Report.
    library->BuildLayout(engine, path);
  };
}

}  // namespace tarvolo
