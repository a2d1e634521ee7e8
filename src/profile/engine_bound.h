// Objects that belong to one engine, kept in a list per thread. Each game instance runs its
// engine on one thread, so a static call made there (SignedPrefs, GameMaster's properties)
// finds the object of that instance and never another instance's.
#pragma once

#include <vector>

#include "engine/engine.h"

namespace tarvolo {

template <class T>
class EngineBoundList {
 public:
  void Add(const Engine& engine, T& item) { entries_.push_back({&engine, &item}); }
  void Remove(const T& item) {
    std::erase_if(entries_, [&item](const Entry& entry) { return entry.item == &item; });
  }
  /// The newest object bound to `engine`, or nullptr.
  T* ForEngine(const Engine* engine) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
      if (entry->engine == engine) return entry->item;
    }
    return nullptr;
  }
  /// The newest object bound to the engine running on this thread, or nullptr.
  T* ForCurrentEngine() const { return ForEngine(Engine::Current()); }

 private:
  struct Entry {
    const Engine* engine;
    T* item;
  };
  std::vector<Entry> entries_;
};

}  // namespace tarvolo
