// Methods of a component class found by name: delayed calls ("Invoke"), button bindings,
// animation events and remote calls all go through one table per class.
#pragma once

#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/math.h"

namespace tarvolo {

class Component;

/// One argument of a call by name. Remote calls carry positions and directions as vectors.
using MethodArg = std::variant<int, float, bool, std::string, Vector3, Quaternion>;

namespace detail {
template <class V>
inline constexpr bool kIsNumber = std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, bool>;

/// A float as an int parameter. A remote call may carry any float, and converting one beyond
/// the int range is undefined: it saturates, and not-a-number arrives as zero.
inline int FloatToInt(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

/// The argument as the parameter's type: numbers convert into each other; a text, vector or
/// rotation only into its own type, anything else arrives as zero or empty.
template <class T>
T ConvertArg(const MethodArg& arg) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (kIsNumber<Plain>) {
    return std::visit(
        [](const auto& value) -> Plain {
          using V = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<Plain, int> && std::is_same_v<V, float>) return FloatToInt(value);
          else if constexpr (kIsNumber<V>) return static_cast<Plain>(value);
          else return Plain{};
        },
        arg);
  } else {
    if (auto* same = std::get_if<Plain>(&arg)) return *same;
    return Plain{};
  }
}
}  // namespace detail

class MethodTable {
 public:
  using Invoker = std::function<void(Component&, std::span<const MethodArg>)>;

  explicit MethodTable(const MethodTable* base = nullptr) : base_(base) {}

  /// Registers a member function; missing arguments at call time arrive as zero or empty.
  template <class T, class... Args>
  MethodTable& Add(std::string name, void (T::*method)(Args...)) {
    entries_[std::move(name)] = [method](Component& target, std::span<const MethodArg> args) {
      CallWith(static_cast<T&>(target), method, args, std::index_sequence_for<Args...>{});
    };
    return *this;
  }

  /// The method of that name in this class or its bases, or nullptr.
  const Invoker* Find(std::string_view name) const {
    for (const MethodTable* table = this; table != nullptr; table = table->base_) {
      auto found = table->entries_.find(std::string(name));
      if (found != table->entries_.end()) return &found->second;
    }
    return nullptr;
  }

 private:
  template <class T, class... Args, std::size_t... I>
  static void CallWith(T& target, void (T::*method)(Args...), std::span<const MethodArg> args,
                       std::index_sequence<I...>) {
    (target.*method)((I < args.size() ? detail::ConvertArg<Args>(args[I]) : std::remove_cvref_t<Args>{})...);
  }

  const MethodTable* base_;
  std::unordered_map<std::string, Invoker> entries_;
};

}  // namespace tarvolo

/// Declares a component class's name and its table of methods callable by name. Define
/// `const MethodTable& Class::Methods()` in the class's source file.
#define TARVOLO_COMPONENT(Class)                                                       \
 public:                                                                               \
  static constexpr const char* kTypeName = #Class;                                     \
  static const ::tarvolo::MethodTable& Methods();                                      \
  const ::tarvolo::MethodTable& methodTable() const override { return Methods(); }     \
  const char* typeName() const override { return kTypeName; }                          \
                                                                                       \
 private:
