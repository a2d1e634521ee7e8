#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/device_id.h"
#include "engine/text_resources.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

bool LooksLikeDeviceId(const std::string& id) {
  return id.size() == kDeviceIdLength &&
         std::all_of(id.begin(), id.end(), [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)); });
}

TEST(DeviceId, IsMadeOnceAndReadBackOnLaterRuns) {
  ScratchDir dir;
  const std::string first = LoadOrCreateDeviceId(dir.path());
  EXPECT_TRUE(LooksLikeDeviceId(first)) << first;
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path()), first);
  EXPECT_EQ(ReadTextFile(dir / kDeviceIdFileName), first + "\n");
}

TEST(DeviceId, DiffersBetweenInstallations) {
  ScratchDir one, other;
  EXPECT_NE(LoadOrCreateDeviceId(one.path()), LoadOrCreateDeviceId(other.path()));
}

TEST(DeviceId, ReplacesAFileThatHoldsNoIdentifier) {
  ScratchDir dir;
  WriteFile(dir / kDeviceIdFileName, "not an identifier\n");
  const std::string id = LoadOrCreateDeviceId(dir.path());
  EXPECT_TRUE(LooksLikeDeviceId(id)) << id;
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path()), id);
}

TEST(DeviceId, StillServesARunWhenItCannotBeKept) {
  ScratchDir dir;
  WriteFile(dir / "occupied", "a file, not a folder");
  EXPECT_TRUE(LooksLikeDeviceId(LoadOrCreateDeviceId(dir / "occupied")));
}

}  // namespace
}  // namespace tarvolo
