/*
 * Checks the binary format in both directions: values written by a WireWriter are read back by a
 * WireReader, and hand-built or damaged bytes are fed to the reader alone. In these tests each
 * value starts with a tag byte, and texts and lists follow it with a four-byte length. A refused
 * read returns false, and the reader stays failed from then on.
 */
#include "server/wire_format.h"

#include <limits>

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

// The closing empty string covers a text of length zero, and the negative numbers cover the sign.
const std::vector<MethodArg> kEveryKind = {
    MethodArg(-123456), MethodArg(2.5f), MethodArg(true), MethodArg(std::string("Player Name")),
    MethodArg(Vector3(0, 137.39f, -1)), MethodArg(Quaternion(0.1f, -0.2f, 0.3f, 0.9f)), MethodArg(std::string())};

std::vector<std::uint8_t> EncodedList(const std::vector<MethodArg>& values) {
  WireWriter writer;
  writer.WriteList(values);
  return writer.Take();
}

TEST(WireFormat, EveryKindOfValueComesBackAsItWasWritten) {
  std::vector<std::uint8_t> bytes = EncodedList(kEveryKind);
  WireReader reader(bytes);
  std::vector<MethodArg> read;
  ASSERT_TRUE(reader.ReadList(read));
  // Catches a reader that returns the right values but leaves bytes unread.
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(read, kEveryKind);
}

TEST(WireFormat, ATruncatedMessageIsRefusedWhereverItIsCut) {
  std::vector<std::uint8_t> bytes = EncodedList(kEveryKind);
  // Tries each prefix from zero bytes up to one byte short of the whole, so cuts fall inside tags,
  // lengths and values alike.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    WireReader reader(std::span<const std::uint8_t>(bytes).first(length));
    // The 7 is a marker: if a failed read had stored the values it managed to decode, the marker
    // would be gone.
    std::vector<MethodArg> read = {MethodArg(7)};
    EXPECT_FALSE(reader.ReadList(read)) << "cut at " << length;
    EXPECT_EQ(read, std::vector<MethodArg>{MethodArg(7)}) << "a refused read leaves its target alone";
    EXPECT_TRUE(reader.failed());
  }
}

TEST(WireFormat, AValueOfAnotherKindIsRefusedAndSoIsEverythingAfterIt) {
  WireWriter writer;
  writer.WriteFloat(1.5f);
  writer.WriteInt(4);
  WireReader reader(writer.bytes());
  std::int32_t number = 9;
  EXPECT_FALSE(reader.ReadInt(number));
  EXPECT_EQ(number, 9);
  float real = 0;
  // The failure sticks: this read asks for a float, the kind that was written first, and is
  // refused all the same.
  EXPECT_FALSE(reader.ReadFloat(real)) << "once a read failed the message is not trusted";
}

TEST(WireFormat, UnknownTagsAndNonFiniteFloatsAreRefused) {
  std::vector<std::vector<std::uint8_t>> malformed = {
      {0x2a, 1, 0, 0, 0},                // no such tag
      {0x02, 0x00, 0x00, 0x80, 0x7f},    // float +infinity
      {0x02, 0x00, 0x00, 0xc0, 0x7f},    // float NaN
      {0x03, 0x02},                      // bool that is neither 0 nor 1
  };
  for (const auto& bytes : malformed) {
    WireReader reader(bytes);
    MethodArg value;
    EXPECT_FALSE(reader.ReadValue(value)) << "first byte " << int(bytes[0]) << ", last " << int(bytes.back());
  }
}

TEST(WireFormat, LengthsBeyondTheLimitsOrTheMessageAreRefusedBeforeAnythingIsAllocated) {
  // Builds a tag, the length with its lowest byte first, and 16 filler bytes. A length of 17
  // becomes 17, 0, 0, 0 and claims one byte more than follows.
  auto withLength = [](WireTag tag, std::uint32_t length) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(tag)};
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.resize(bytes.size() + 16, static_cast<std::uint8_t>(WireTag::Bool));
    return bytes;
  };
  // The three lengths are one over the text limit, one over the bytes present, and the largest
  // 32-bit value, which would wrap a 32-bit sum of position and length.
  for (std::uint32_t length : {kMaxWireTextBytes + 1, 17u, std::numeric_limits<std::uint32_t>::max()}) {
    std::vector<std::uint8_t> text = withLength(WireTag::Text, length);
    std::string readText;
    EXPECT_FALSE(WireReader(text).ReadText(readText)) << length;
    // A list element takes at least its tag byte, so 17 elements cannot fit in 16 bytes either.
    std::vector<std::uint8_t> list = withLength(WireTag::List, length);
    std::vector<MethodArg> readList;
    EXPECT_FALSE(WireReader(list).ReadList(readList)) << length;
  }
}

TEST(WireFormat, TheWriterCutsTextsAndListsToWhatAReaderAccepts) {
  WireWriter writer;
  writer.WriteText(std::string(kMaxWireTextBytes + 10, 'x'));
  // The list comes right behind the shortened text. It can be read only if the text's stored
  // length matches the bytes that were really written.
  writer.WriteList(std::vector<MethodArg>(kMaxWireListLength + 3, MethodArg(1)));
  WireReader reader(writer.bytes());
  std::string text;
  std::vector<MethodArg> list;
  ASSERT_TRUE(reader.ReadText(text));
  ASSERT_TRUE(reader.ReadList(list));
  EXPECT_EQ(text.size(), kMaxWireTextBytes);
  EXPECT_EQ(list.size(), kMaxWireListLength);
}

}  // namespace
}  // namespace tarvolo
