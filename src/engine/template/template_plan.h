// A checked description of an object tree, ready to be built any number of times: made once
// from a template's or layout's JSON, then built into independent objects on each use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/engine.h"
#include "engine/template/component_registry.h"

namespace tarvolo {

struct FieldPlan {
  std::string name;
  FieldApplier apply;
};

struct ComponentPlan {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldPlan> fields;
};

struct ObjectPlan {
  std::string name;          // empty on a nested template that keeps its own name
  std::string path;          // from the top of the file, for messages
  std::string templatePath;  // set: the object is that template, adjusted below
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vector3> position, euler, scale;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
};

struct TemplatePlan {
  std::string file;  // as messages name it
  /// A layout has many roots and its paths start with a root's name; a template has one
  /// root and its paths start below it.
  bool layout = false;
  std::vector<ObjectPlan> roots;
};

/// Checks a template's root description; `defaultName` names a root that has no name.
/// False with the problem in `error`.
bool CompileTemplate(const nlohmann::json& description, const std::string& file, const std::string& defaultName,
                     const ComponentRegistry& registry, TemplatePlan& plan, std::string& error);
/// Checks a layout file ({"objects": [...]}).
bool CompileLayout(const nlohmann::json& description, const std::string& file, const ComponentRegistry& registry,
                   TemplatePlan& plan, std::string& error);

/// Builds the plan's objects under `parent` (or as roots of the active scene), sets every
/// field and returns the roots. On an error nothing stays built and `error` says why.
std::vector<GameObject*> BuildPlan(Engine& engine, const TemplatePlan& plan, Transform* parent, std::string& error);

}  // namespace tarvolo
