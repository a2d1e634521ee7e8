// Component types known by their registered name ("GameController", "SphereCollider"), each
// with a factory and the fields a template or scene layout may set. Register a type once at
// start-up, before loading templates:
//
//   RegisterComponent<GameController>("GameController")
//       .Field("speed", &GameController::speed)
//       .Ref("mainCamera", &GameController::mainCamera)      // Handle<Camera>, by path
//       .Enum("mode", &GameController::mode, {{"easy", Mode::Easy}, {"hard", Mode::Hard}});
//
// Values are checked when the template is loaded; references (Handle<GameObject>,
// Handle<SomeComponent> and lists of them) are paths inside the same template or layout,
// resolved once the whole tree has been built and before any component awakes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/template/field_reader.h"

namespace tarvolo {

/// The tree being built, as field setters see it.
class TemplateContext {
 public:
  virtual ~TemplateContext() = default;
  /// The object at a path inside the template or layout being built, or nullptr.
  virtual GameObject* FindPath(std::string_view path) const = 0;
};

/// Sets one checked field value on a component; returns an error, or "" when it is set.
using FieldApplier = std::function<std::string(Component&, const TemplateContext&)>;
/// Checks a field's JSON value at load time and prepares its applier; an empty applier with
/// `error` set when the value does not fit.
using FieldPreparer = std::function<FieldApplier(const nlohmann::json& value, std::string& error)>;

/// A registered type. It lives as long as its registry: checked templates point at it.
class ComponentType {
 public:
  ComponentType(std::string name, std::type_index type, std::function<Component*(GameObject&)> factory)
      : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  Component* AddTo(GameObject& object) const { return factory_(object); }
  /// The field's preparer, or nullptr for a field this type does not have.
  const FieldPreparer* FindField(std::string_view field) const;
  void AddField(std::string field, FieldPreparer preparer);

 private:
  std::string name_;
  std::type_index type_;
  std::function<Component*(GameObject&)> factory_;
  std::map<std::string, FieldPreparer, std::less<>> fields_;
};

/// Reads an enum value written as one of the labels of `names` or as its number.
bool ReadEnumValue(const nlohmann::json& json, const std::vector<std::pair<std::string, int>>& names, int& out,
                   std::string& error);
/// A copy of a field's JSON value that an applier can keep.
std::shared_ptr<const nlohmann::json> KeepJson(const nlohmann::json& json);

namespace detail {
template <class V>
struct IsHandle : std::false_type {};
template <class V>
struct IsHandle<Handle<V>> : std::true_type {
  using Target = V;
};

/// Turns a path into a handle of the field's type: the object, or its component of that type.
template <class Target>
std::string ResolveRef(const std::string& path, const TemplateContext& context, Handle<Target>& out) {
  out = {};
  if (path.empty()) return {};
  GameObject* object = context.FindPath(path);
  if (!object) return "no object at path '" + path + "'";
  if constexpr (std::is_same_v<Target, GameObject>) {
    out = Handle<GameObject>(object);
  } else {
    Target* component = object->GetComponent<Target>();
    if (!component) return "object at path '" + path + "' has no " + Target::kTypeName;
    out = Handle<Target>(component);
  }
  return {};
}
}  // namespace detail

/// Adds fields to a registered component type; does nothing for a type registered before.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType* type) : type_(type) {}

  /// A value field (number, flag, text, vector, colour, list, or any type with a FieldReader).
  template <class V, class Owner>
  ComponentTypeBuilder& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or its base");
    static_assert(!detail::IsHandle<V>::value, "register references with Ref");
    AddField(std::move(name), [member](const nlohmann::json& json, std::string& error) -> FieldApplier {
      V value{};
      if (!FieldReader<V>::Read(json, value, error)) return {};
      return [member, value](Component& component, const TemplateContext&) {
        static_cast<T&>(component).*member = value;
        return std::string();
      };
    });
    return *this;
  }

  /// A value inside a member of the component (the colour of its material).
  template <class M, class V, class Owner>
  ComponentTypeBuilder& Field(std::string name, M Owner::*outer, V M::*inner) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or its base");
    AddField(std::move(name), [outer, inner](const nlohmann::json& json, std::string& error) -> FieldApplier {
      V value{};
      if (!FieldReader<V>::Read(json, value, error)) return {};
      return [outer, inner, value](Component& component, const TemplateContext&) {
        (static_cast<T&>(component).*outer).*inner = value;
        return std::string();
      };
    });
    return *this;
  }

  /// A value set through a setter (one that clamps or updates something).
  template <class V, class Owner>
  ComponentTypeBuilder& Property(std::string name, void (Owner::*setter)(V)) {
    static_assert(std::is_base_of_v<Owner, T>, "the setter must belong to the component or its base");
    using Plain = std::remove_cvref_t<V>;
    AddField(std::move(name), [setter](const nlohmann::json& json, std::string& error) -> FieldApplier {
      Plain value{};
      if (!FieldReader<Plain>::Read(json, value, error)) return {};
      return [setter, value](Component& component, const TemplateContext&) {
        (static_cast<T&>(component).*setter)(value);
        return std::string();
      };
    });
    return *this;
  }

  /// An enum field, written as one of `names` (or its number).
  template <class E, class Owner>
  ComponentTypeBuilder& Enum(std::string name, E Owner::*member, std::vector<std::pair<std::string, E>> names) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, int>> numbered;
    for (auto& [label, value] : names) numbered.emplace_back(std::move(label), static_cast<int>(value));
    AddField(std::move(name), [member, numbered](const nlohmann::json& json, std::string& error) -> FieldApplier {
      int value = 0;
      if (!ReadEnumValue(json, numbered, value, error)) return {};
      return [member, value](Component& component, const TemplateContext&) {
        static_cast<T&>(component).*member = static_cast<E>(value);
        return std::string();
      };
    });
    return *this;
  }

  /// A reference by path: Handle<GameObject>, Handle<SomeComponent>, or a list of them.
  template <class V, class Owner>
  ComponentTypeBuilder& Ref(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or its base");
    AddField(std::move(name), [member](const nlohmann::json& json, std::string& error) -> FieldApplier {
      if constexpr (detail::IsHandle<V>::value) {
        std::string path;
        if (!field_json::IsNull(json) && !FieldReader<std::string>::Read(json, path, error)) return {};
        return [member, path](Component& component, const TemplateContext& context) {
          return detail::ResolveRef(path, context, static_cast<T&>(component).*member);
        };
      } else {
        static_assert(detail::IsHandle<typename V::value_type>::value, "Ref takes a handle or a list of handles");
        std::vector<std::string> paths;
        if (!FieldReader<std::vector<std::string>>::Read(json, paths, error)) return {};
        return [member, paths](Component& component, const TemplateContext& context) {
          V& list = static_cast<T&>(component).*member;
          list.assign(paths.size(), {});
          for (std::size_t index = 0; index < paths.size(); ++index) {
            std::string problem = detail::ResolveRef(paths[index], context, list[index]);
            if (!problem.empty()) return "item " + std::to_string(index) + ": " + problem;
          }
          return std::string();
        };
      }
    });
    return *this;
  }

  /// A field read by the caller's own code once the tree exists; `set` returns an error or "".
  ComponentTypeBuilder& Custom(std::string name,
                               std::function<std::string(T&, const nlohmann::json&, const TemplateContext&)> set) {
    AddField(std::move(name), [set](const nlohmann::json& json, std::string&) -> FieldApplier {
      return [set, kept = KeepJson(json)](Component& component, const TemplateContext& context) {
        return set(static_cast<T&>(component), *kept, context);
      };
    });
    return *this;
  }

 private:
  void AddField(std::string name, FieldPreparer preparer) {
    if (type_) type_->AddField(std::move(name), std::move(preparer));
  }

  ComponentType* type_;  // null: nothing to add
};

class ComponentRegistry {
 public:
  /// The registry that templates use unless told otherwise.
  static ComponentRegistry& Global();

  /// Registers a component type made by its default constructor. Registering the same type
  /// again changes nothing, so every game instance may run the same set-up; a name taken by
  /// another type is refused with an error in the log. Checked templates keep pointing at
  /// the first registration. Reading and registering are guarded by a lock, but a type's
  /// fields are complete only once its first registration has returned: register before a
  /// second thread loads templates.
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name) {
    return ComponentTypeBuilder<T>(
        Add(std::move(name), typeid(T), [](GameObject& object) -> Component* { return object.AddComponent<T>(); }));
  }

  const ComponentType* Find(std::string_view name) const;

 private:
  /// The new type, or nullptr when the name was registered before.
  ComponentType* Add(std::string name, std::type_index type, std::function<Component*(GameObject&)> factory);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

/// Registers a component type in the global registry.
template <class T>
ComponentTypeBuilder<T> RegisterComponent(std::string name) {
  return ComponentRegistry::Global().Register<T>(std::move(name));
}

}  // namespace tarvolo
