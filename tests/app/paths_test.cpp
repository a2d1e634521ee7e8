/*
 * Tests how the data and config folders are chosen and then created. The environment is passed in
 * as a value, so the choice is tested without touching the process's variables, while creation
 * works on real folders in a scratch directory.
 */
#include <gtest/gtest.h>

#include "app/paths.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

struct PathCase {
  const char* name;
  std::optional<std::filesystem::path> dataDirOverride;
  PathEnvironment environment;
  const char* dataDir;
  const char* configDir;
};

// An XDG folder counts only when it is absolute: "relative/data" and the empty text both fall back
// to the folders under home. The option wins over the environment and takes the config folder with
// it, so /tmp/run gives /tmp/run/config.
TEST(GamePaths, FollowTheXdgBaseDirectoriesOrTheDataDirOption) {
  const PathCase cases[] = {
      {"defaults", std::nullopt, {"/home/ana", std::nullopt, std::nullopt},
       "/home/ana/.local/share/tarvolo", "/home/ana/.config/tarvolo"},
      {"xdg set", std::nullopt, {"/home/ana", "/data", "/conf"}, "/data/tarvolo", "/conf/tarvolo"},
      {"xdg relative or empty", std::nullopt, {"/home/ana", "relative/data", ""},
       "/home/ana/.local/share/tarvolo", "/home/ana/.config/tarvolo"},
      {"option", "/tmp/run", {"/home/ana", "/data", "/conf"}, "/tmp/run", "/tmp/run/config"},
  };
  for (const PathCase& current : cases) {
    const GamePaths paths = ResolveGamePaths(current.dataDirOverride, current.environment);
    EXPECT_EQ(paths.dataDir, std::filesystem::path(current.dataDir)) << current.name;
    EXPECT_EQ(paths.configDir, std::filesystem::path(current.configDir)) << current.name;
  }
}

// The empty environment shows that the option needs no home folder.
TEST(GamePaths, RelativeDataDirOptionBecomesAbsolute) {
  const GamePaths paths = ResolveGamePaths(std::filesystem::path("run"), {});
  EXPECT_EQ(paths.dataDir, std::filesystem::current_path() / "run");
}

TEST(GamePaths, AreCreatedWhenMissing) {
  ScratchDir dir;
  const GamePaths paths{dir / "a/b/data", dir / "c/config"};
  EXPECT_TRUE(CreateGamePaths(paths));
  EXPECT_TRUE(std::filesystem::is_directory(paths.dataDir));
  EXPECT_TRUE(std::filesystem::is_directory(paths.configDir));
  // The folders exist by now, as on a later start of the game, and that must count as success.
  EXPECT_TRUE(CreateGamePaths(paths));
}

// A plain file holds the data folder's name, so the folder cannot be made.
TEST(GamePaths, ReportAFileInTheWay) {
  ScratchDir dir;
  WriteFile(dir / "data", "a file");
  EXPECT_FALSE(CreateGamePaths({dir / "data", dir / "config"}));
}

}  // namespace
}  // namespace tarvolo
