/*
 * Checks how a device identifier is chosen from a data folder and a machine id file. A valid
 * identifier file in the folder comes first, then an id derived from the machine's, and only where
 * neither serves is one made up and written to the folder. FindDeviceId answers nullopt where
 * LoadOrCreateDeviceId would make one up. The tests work in scratch folders and pass in the
 * machine id's path, so the result does not depend on the computer they run on.
 */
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

constexpr const char* kMachineId = "3d1219c7c4c5404aaa1f6d2a48adfda4\n";

// A machine without a machine id: the identifier is made up and kept in the data folder.
class DeviceIdWithoutMachineId : public ::testing::Test {
 protected:
  ScratchDir machine;
  // Nothing creates this file, so the path leads nowhere; it is built from machine, which must be
  // declared first.
  const std::filesystem::path noMachineId = machine / "no-machine-id";
};

TEST_F(DeviceIdWithoutMachineId, IsMadeOnceAndReadBackOnLaterRuns) {
  ScratchDir dir;
  const std::string first = LoadOrCreateDeviceId(dir.path(), noMachineId);
  EXPECT_TRUE(LooksLikeDeviceId(first)) << first;
  // Made-up identifiers differ from one another, so an equal answer must have come from the file.
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), noMachineId), first);
  EXPECT_EQ(ReadTextFile(dir / kDeviceIdFileName), first + "\n");
}

TEST_F(DeviceIdWithoutMachineId, DiffersBetweenInstallations) {
  ScratchDir one, other;
  EXPECT_NE(LoadOrCreateDeviceId(one.path(), noMachineId), LoadOrCreateDeviceId(other.path(), noMachineId));
}

TEST_F(DeviceIdWithoutMachineId, ReplacesAFileThatHoldsNoIdentifier) {
  ScratchDir dir;
  WriteFile(dir / kDeviceIdFileName, "not an identifier\n");
  const std::string id = LoadOrCreateDeviceId(dir.path(), noMachineId);
  EXPECT_TRUE(LooksLikeDeviceId(id)) << id;
  // The same answer again shows that the new identifier was written over the bad file.
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), noMachineId), id);
}

TEST_F(DeviceIdWithoutMachineId, StillServesARunWhenItCannotBeKept) {
  ScratchDir dir;
  // With a plain file where the data folder should be, nothing can be stored below it, yet the
  // caller must still get an identifier.
  WriteFile(dir / "occupied", "a file, not a folder");
  EXPECT_TRUE(LooksLikeDeviceId(LoadOrCreateDeviceId(dir / "occupied", noMachineId)));
}

TEST(DeviceId, ComesFromTheMachineIdAndNeedsNoFile) {
  ScratchDir machine, one, other;
  WriteFile(machine / "machine-id", kMachineId);
  const std::string id = LoadOrCreateDeviceId(one.path(), machine / "machine-id");
  // The application-specific id of that machine id (HMAC-SHA256 over the game's key, as a
  // version 4 UUID): it must never change, or every stored profile would read as new.
  EXPECT_EQ(id, "a350c6e2376f4a9b87c181cf7ab13cc6");
  EXPECT_EQ(LoadOrCreateDeviceId(other.path(), machine / "machine-id"), id) << "one machine, one identity";
  EXPECT_FALSE(std::filesystem::exists(one / kDeviceIdFileName));
  EXPECT_EQ(FindDeviceId(one.path(), machine / "machine-id"), id);
}

TEST(DeviceId, FollowsTheFileWhereOneIsKeptAndTheMachineWhereItIsDamaged) {
  ScratchDir machine, dir;
  WriteFile(machine / "machine-id", kMachineId);
  const std::string kept = "0123456789abcdef0123456789abcdef";
  WriteFile(dir / kDeviceIdFileName, kept + "\n");
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), machine / "machine-id"), kept) << "a profile made with the file stays valid";
  // The escape ends before the g, which is no hex digit, so the file starts with a byte of value
  // 1.
  WriteFile(dir / kDeviceIdFileName, "\x01garbage");
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), machine / "machine-id"), "a350c6e2376f4a9b87c181cf7ab13cc6");
}

TEST(DeviceId, AnotherMachineIsAnotherIdentityAndABlankMachineIdIsNone) {
  ScratchDir machine, dir;
  WriteFile(machine / "one", kMachineId);
  // Differs from kMachineId in the last digit alone, which must be enough for another identity.
  WriteFile(machine / "other", "3d1219c7c4c5404aaa1f6d2a48adfda5\n");
  WriteFile(machine / "blank", "00000000000000000000000000000000\n");
  WriteFile(machine / "uninitialized", "uninitialized\n");
  EXPECT_NE(FindDeviceId(dir.path(), machine / "one"), FindDeviceId(dir.path(), machine / "other"));
  EXPECT_EQ(FindDeviceId(dir.path(), machine / "blank"), std::nullopt);
  EXPECT_EQ(FindDeviceId(dir.path(), machine / "uninitialized"), std::nullopt);
}

}  // namespace
}  // namespace tarvolo
