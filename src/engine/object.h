// Every scene object and component is an Object with a slot in its engine's registry.
// Handles name a slot and its generation, so a handle to a destroyed object reads as
// "no object" even after the slot is reused.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvolo {

class Engine;
class ObjectRegistry;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }
  /// True once Destroy has been asked for this object (it may still be alive until its time).
  bool destroyRequested() const { return destroyRequested_; }
  const ObjectRegistry* registry() const { return registry_; }

 private:
  friend class ObjectRegistry;
  friend class Engine;
  const ObjectRegistry* registry_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroyRequested_ = false;
};

class ObjectRegistry {
 public:
  void Add(Object& object);
  void Remove(Object& object);
  /// The live object in that slot with that generation, or nullptr.
  Object* Find(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& entry = slots_[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }
  std::size_t liveCount() const { return slots_.size() - freeSlots_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
};

/// A reference to an object that may be destroyed while the handle is held. Get() answers
/// nullptr once the object is gone. Default-constructed handles are null.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object);
  template <class U>
  Handle(const Handle<U>& other) : registry_(other.registry_), slot_(other.slot_), generation_(other.generation_) {
    static_assert(std::is_base_of_v<T, U>, "a handle converts only to a base class");
  }

  T* Get() const;
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
  bool operator==(const T* object) const { return Get() == object; }
  void Reset() { *this = Handle(); }

 private:
  template <class U>
  friend class Handle;
  const ObjectRegistry* registry_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

template <class T>
Handle<T>::Handle(T* object) {
  if (object == nullptr) return;
  registry_ = object->registry();
  slot_ = object->slot();
  generation_ = object->generation();
}

template <class T>
T* Handle<T>::Get() const {
  if (registry_ == nullptr) return nullptr;
  return static_cast<T*>(registry_->Find(slot_, generation_));
}

}  // namespace tarvolo
