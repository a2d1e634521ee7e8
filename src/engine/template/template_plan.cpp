/*
 * Works in two passes: JSON is first checked into a plan, then a plan is turned into live objects.
 * Compiler walks the JSON recursively, looks up component types and prepares an applier for each
 * field, so a bad description is reported before any object exists. TreeBuild creates the tree
 * depth first and runs the appliers once all of it stands. Both stop at the first problem and keep
 * its message; BuildPlan then takes away the roots made so far.
 */
#include "engine/template/template_plan.h"

#include <set>

#include <nlohmann/json.hpp>

namespace tarvolo {

namespace {

// --- checking -------------------------------------------------------------------------------

class Compiler {
 public:
  Compiler(const ComponentRegistry& registry, std::string file) : registry_(registry), file_(std::move(file)) {}

  bool Object(const nlohmann::json& json, const std::string& parentPath, const std::string& defaultName,
              ObjectPlan& out) {
    if (!json.is_object()) return Fail(parentPath.empty() ? "(top)" : parentPath, "an object must be a JSON object");
    std::string name = defaultName;
    if (auto found = json.find("name"); found != json.end()) {
      if (!found->is_string()) return Fail(parentPath, "'name' must be a string");
      name = found->get<std::string>();
    }
    if (auto found = json.find("template"); found != json.end()) {
      if (!found->is_string()) return Fail(parentPath, "'template' must be a resource path");
      out.templatePath = found->get<std::string>();
      // A nested template without a name of its own must not be renamed to the default. The empty
      // name tells TreeBuild to keep the one the template gives it.
      if (!json.contains("name")) name.clear();
    }
    // For messages, an unnamed object takes the last part of its template path:
    // "Enemies/Enemy_007" shows as "Enemy_007". Without a slash, npos + 1 wraps to 0 and the whole
    // path is used.
    std::string shownName = !name.empty() ? name : out.templatePath.substr(out.templatePath.rfind('/') + 1);
    out.name = name;
    out.path = parentPath.empty() ? shownName : parentPath + "/" + shownName;

    static const std::set<std::string> kKeys = {"name", "template", "tag", "layer", "active", "position",
                                               "euler", "scale", "components", "children"};
    for (const auto& [key, value] : json.items()) {
      if (!kKeys.count(key)) return Fail(out.path, "unknown key '" + key + "'");
    }
    // The chain stops at the first failure, so its message is not overwritten. out.path has to be
    // set by now, because Components and Children use it.
    return Optional(json, "tag", out.path, out.tag) && Optional(json, "layer", out.path, out.layer) &&
           Optional(json, "active", out.path, out.active) && Optional(json, "position", out.path, out.position) &&
           Optional(json, "euler", out.path, out.euler) && Optional(json, "scale", out.path, out.scale) &&
           Components(json, out) && Children(json, out);
  }

  bool Fail(const std::string& objectPath, const std::string& problem) {
    error_ = file_ + ": object '" + objectPath + "': " + problem;
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  // A missing key leaves `out` empty, and TreeBuild then leaves that property of the object or
  // nested template alone. A key that is present must convert to V, the type held by the optional.
  template <class V>
  bool Optional(const nlohmann::json& json, const char* key, const std::string& path, std::optional<V>& out) {
    auto found = json.find(key);
    if (found == json.end()) return true;
    V value{};
    std::string problem;
    if (!FieldReader<V>::Read(*found, value, problem)) return Fail(path, std::string("'") + key + "': " + problem);
    out = value;
    return true;
  }

  bool Components(const nlohmann::json& json, ObjectPlan& out) {
    auto found = json.find("components");
    if (found == json.end()) return true;
    if (!found->is_array()) return Fail(out.path, "'components' must be a list");
    for (const nlohmann::json& entry : *found) {
      ComponentPlan component;
      if (!Component(entry, out.path, component)) return false;
      out.components.push_back(std::move(component));
    }
    return true;
  }

  bool Component(const nlohmann::json& json, const std::string& path, ComponentPlan& out) {
    auto typeName = json.find("component");
    if (!json.is_object() || typeName == json.end() || !typeName->is_string()) {
      return Fail(path, "a component needs \"component\": \"TypeName\"");
    }
    std::string name = typeName->get<std::string>();
    // The plan keeps this raw pointer, so the type must live as long as the plan does.
    out.type = registry_.Find(name);
    if (!out.type) return Fail(path, "unknown component '" + name + "'");
    // items() goes through the keys in sorted order, so fields are applied alphabetically and not
    // as written: "speed" before "target".
    for (const auto& [key, value] : json.items()) {
      if (key == "component") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) return Fail(path, "component '" + name + "': 'enabled' must be true or false");
        out.enabled = value.get<bool>();
        continue;
      }
      const FieldPreparer* field = out.type->FindField(key);
      if (!field) return Fail(path, "component '" + name + "' has no field '" + key + "'");
      std::string problem;
      // The value is prepared once here, and the applier it yields is run on every build. An empty
      // applier means the value was refused, with the reason in `problem`.
      FieldApplier apply = (*field)(value, problem);
      if (!apply) return Fail(path, "component '" + name + "' field '" + key + "': " + problem);
      out.fields.push_back({key, std::move(apply)});
    }
    return true;
  }

  bool Children(const nlohmann::json& json, ObjectPlan& out) {
    auto found = json.find("children");
    if (found == json.end()) return true;
    if (!found->is_array()) return Fail(out.path, "'children' must be a list");
    for (const nlohmann::json& entry : *found) {
      ObjectPlan child;
      if (!Object(entry, out.path, "GameObject", child)) return false;
      out.children.push_back(std::move(child));
    }
    return true;
  }

  const ComponentRegistry& registry_;
  std::string file_;
  std::string error_;
};

// --- building -------------------------------------------------------------------------------

class TreeBuild : public TemplateContext {
 public:
  // The build keeps pointers into the plan, so the plan must outlive it and stay unchanged.
  TreeBuild(Engine& engine, const TemplatePlan& plan) : engine_(engine), plan_(plan) {}

  GameObject* FindPath(std::string_view path) const override {
    if (!plan_.layout) {
      if (roots_.empty()) return nullptr;
      if (path.empty() || path == ".") return roots_.front();
      Transform* found = roots_.front()->transform().Find(path);
      return found ? &found->gameObject() : nullptr;
    }
    // "Door/Hinge" splits into root "Door" and rest "Hinge"; plain "Door" has no slash and leaves
    // the rest empty. Roots may share a name, so the search goes on until one of them has the rest
    // below it.
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
      if (root->name() != rootName) continue;
      if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
    return nullptr;
  }

  // Creates every object before setting any field. After false the caller has to call Undo, as the
  // objects made so far still stand.
  bool Run(Transform* parent) {
    for (const ObjectPlan& root : plan_.roots) {
      if (!Object(root, parent, true)) return false;
    }
    return SetFields();
  }

  void Undo() {
    for (GameObject* root : roots_) engine_.DestroyImmediate(root);
    roots_.clear();
  }

  const std::vector<GameObject*>& roots() const { return roots_; }
  const std::string& error() const { return error_; }

 private:
  struct Pending {
    Component* component;  // lives at least as long as this build
    const ComponentPlan* plan;
    const ObjectPlan* object;
  };

  bool Fail(const ObjectPlan& object, const std::string& problem) {
    error_ = plan_.file + ": object '" + object.path + "': " + problem;
    return false;
  }

  /// Builds one object and its children; a root goes into roots_ at once, so that a failure
  /// further down can take the whole tree away.
  GameObject* Object(const ObjectPlan& plan, Transform* parent, bool isRoot) {
    GameObject* object = nullptr;
    if (!plan.templatePath.empty()) {
      // The engine builds the nested template as a whole; the steps below then adjust and extend
      // what it returned.
      object = engine_.Instantiate(plan.templatePath, parent);
      if (!object) {
        Fail(plan, "child template '" + plan.templatePath + "' could not be built");
        return nullptr;
      }
      if (!plan.name.empty()) object->SetName(plan.name);
    } else {
      object = engine_.CreateObject(plan.name, parent);
    }
    if (isRoot) roots_.push_back(object);
    if (plan.tag) object->SetTag(*plan.tag);
    if (plan.layer) object->SetLayer(*plan.layer);
    if (plan.active) object->SetActive(*plan.active);
    Transform& transform = object->transform();
    if (plan.position) transform.SetLocalPosition(*plan.position);
    if (plan.euler) transform.SetLocalEulerAngles(*plan.euler);
    if (plan.scale) transform.SetLocalScale(*plan.scale);
    for (const ComponentPlan& component : plan.components) {
      Component* added = component.type->AddTo(*object);
      if (!component.enabled) added->SetEnabled(false);
      // Fields wait because they may name objects that do not exist yet: a component on the root
      // can refer to "Hinge", a child created only in the loop below.
      pending_.push_back({added, &component, &plan});
    }
    for (const ObjectPlan& child : plan.children) {
      if (!Object(child, &transform, false)) return nullptr;
    }
    return object;
  }

  // Runs the appliers in creation order, parents before their children. An applier reports success
  // with an empty string. Fields set before a failure are not reset, since the caller destroys the
  // tree.
  bool SetFields() {
    for (const Pending& pending : pending_) {
      for (const FieldPlan& field : pending.plan->fields) {
        std::string problem = field.apply(*pending.component, *this);
        if (!problem.empty()) {
          return Fail(*pending.object,
                      "component '" + pending.plan->type->name() + "' field '" + field.name + "': " + problem);
        }
      }
    }
    return true;
  }

  Engine& engine_;
  const TemplatePlan& plan_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
  std::string error_;
};

}  // namespace

bool CompileTemplate(const nlohmann::json& description, const std::string& file, const std::string& defaultName,
                     const ComponentRegistry& registry, TemplatePlan& plan, std::string& error) {
  Compiler compiler(registry, file);
  // Drops whatever the plan held before. After a failure it holds a partly filled root and must
  // not be built.
  plan = {file, false, {}};
  plan.roots.emplace_back();
  if (compiler.Object(description, "", defaultName, plan.roots.front())) return true;
  error = compiler.error();
  return false;
}

bool CompileLayout(const nlohmann::json& description, const std::string& file, const ComponentRegistry& registry,
                   TemplatePlan& plan, std::string& error) {
  Compiler compiler(registry, file);
  plan = {file, true, {}};
  auto objects = description.is_object() ? description.find("objects") : description.end();
  if (!description.is_object() || objects == description.end() || !objects->is_array()) {
    error = file + ": a layout is {\"objects\": [...]}";
    return false;
  }
  // An empty list is valid and yields a plan without roots.
  for (const nlohmann::json& entry : *objects) {
    ObjectPlan root;
    if (!compiler.Object(entry, "", "GameObject", root)) {
      error = compiler.error();
      return false;
    }
    plan.roots.push_back(std::move(root));
  }
  return true;
}

std::vector<GameObject*> BuildPlan(Engine& engine, const TemplatePlan& plan, Transform* parent, std::string& error) {
  // Declared first so that it closes last and covers creation, field setting and Undo.
  Engine::ConstructionScope scope(engine);
  TreeBuild build(engine, plan);
  // An empty layout also returns no roots, so an empty result alone does not mean failure; `error`
  // is written only on failure.
  if (build.Run(parent)) return build.roots();
  error = build.error();
  build.Undo();
  return {};
}

}  // namespace tarvolo
