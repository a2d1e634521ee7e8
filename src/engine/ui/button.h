// A clickable UI element. A click (press and release over the same button) calls its
// bindings in order: each names a method of a component on a target object, called through
// the component's table of named methods, or is a function set by code. A button that is not
// interactable, or whose object is inactive, does nothing. The button takes hits through the
// graphics on its object and below it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/method_table.h"
#include "engine/object.h"

namespace tarvolo {

class GameObject;

struct ClickBinding {
  Handle<GameObject> target;
  /// Registered type name of the component ("HomeController"); empty: the first component
  /// on the target that has the method.
  std::string component;
  std::string method;
  std::vector<MethodArg> args;
};

class Button : public Component {
  TARVOLO_COMPONENT(Button)

 public:
  bool wantsUpdates() const override { return false; }

  /// False: shown dimmed, clicks ignored.
  bool interactable = true;
  std::vector<ClickBinding> onClick;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Runs the bindings and listeners when the button can be clicked; true when it could.
  bool Click();
  /// Pressed and not yet released: shown pushed in.
  bool held() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace tarvolo
