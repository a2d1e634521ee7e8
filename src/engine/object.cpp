/*
 * Assigns objects to registry slots, reusing the most recently freed slot first; Add must come
 * before Remove, which relies on the slot number stored in the object.
 */
#include "engine/object.h"

namespace tarvolo {

void ObjectRegistry::Add(Object& object) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].object = &object;
  object.registry_ = this;
  object.slot_ = slot;
  object.generation_ = slots_[slot].generation;
}

void ObjectRegistry::Remove(Object& object) {
  Slot& entry = slots_[object.slot_];
  // A repeated Remove stops here, so a slot is never freed twice.
  if (entry.object != &object) return;
  entry.object = nullptr;
  ++entry.generation;  // every handle to the old occupant now misses
  freeSlots_.push_back(object.slot_);
}

}  // namespace tarvolo
