/*
 * Writes a vector, a rotation, a float and an int into one StateStream and reads them back through
 * another.
 */
#include <gtest/gtest.h>

#include "duel/network_service.h"

namespace tarvolo {
namespace {

TEST(StateStream, AReaderGetsTheValuesInWrittenOrderAndAMismatchStopsItWithoutTouchingTargets) {
  StateStream writer;
  writer.Write(Vector3(1, 2, 3));
  writer.Write(Quaternion::identity());
  writer.Write(0.5f);
  writer.Write(3);
  StateStream reader(writer.values());
  Vector3 position;
  // All zeros differ from the identity, so the later comparison shows that Read filled it.
  Quaternion rotation(0, 0, 0, 0);
  float speed = 0;
  ASSERT_TRUE(reader.Read(position) && reader.Read(rotation) && reader.Read(speed));
  EXPECT_EQ(position, Vector3(1, 2, 3));
  EXPECT_EQ(rotation, Quaternion::identity());

  float notAnInt = -1;
  EXPECT_FALSE(reader.Read(notAnInt)) << "the next value is an int";
  EXPECT_EQ(notAnInt, -1);
  int state = -1;
  EXPECT_FALSE(reader.Read(state)) << "after a mismatch the rest of the update is not trusted";
  EXPECT_EQ(state, -1);
  // A new reader starts at the vector, so this fails without any earlier mismatch.
  EXPECT_FALSE(StateStream(writer.values()).Read(state)) << "a vector is not an int";
}

}  // namespace
}  // namespace tarvolo
