// A headless engine with an in-memory store, a pinned clock and the game's assets, and the
// start and restart of a game on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/memory_store.h"
#include "profile/game_master.h"

namespace tarvolo::testing {

/// 2024-03-05 10:00 local time, in seconds since 0001-01-01.
inline constexpr std::int64_t kFirstStartSeconds = 63845229600;

/// Records what GameMaster asks of the background music.
class RecordingMusic : public MusicPlayer {
 public:
  explicit RecordingMusic(std::vector<std::string>& journal) : journal_(journal) {}
  void Play() override { journal_.push_back("music play"); }
  void Stop() override { journal_.push_back("music stop"); }
  void Pause() override { journal_.push_back("music pause"); }
  void UnPause() override { journal_.push_back("music unpause"); }

 private:
  std::vector<std::string>& journal_;
};

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    auto clock = std::make_unique<FixedClock>(kFirstStartSeconds);
    clock_ = clock.get();
    engine.SetClock(std::move(clock));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    engine.SetDeviceId("device-a");
  }

  MemoryStore& store() { return static_cast<MemoryStore&>(engine.store()); }
  FixedClock& clock() { return *clock_; }

  /// Creates a GameMaster as the loading scene does (its Awake loads the profile).
  GameMaster* StartGame() { return engine.CreateObject("GameMaster")->AddComponent<GameMaster>(); }
  /// Ends the running GameMaster and starts a new one: the next run of the game.
  GameMaster* RestartGame() {
    if (GameMaster* master = GameMaster::staticScript()) engine.DestroyImmediate(&master->gameObject());
    return StartGame();
  }

  Engine engine;

 private:
  FixedClock* clock_ = nullptr;
};

}  // namespace tarvolo::testing
