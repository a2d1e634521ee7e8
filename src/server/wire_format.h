// The tagged binary encoding of values on the wire, shared by the game's clients and the room
// server. Every value is a one-byte tag and its payload, little-endian: int32, float, bool,
// text (uint32 length and bytes), vector (three floats), rotation (four floats) and a list of
// values (uint32 count, then the values). The reader checks every length against what is left
// and against the limits below, so a truncated or malformed message is refused, never read
// past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/method_table.h"

namespace tarvolo {

/// Longest text and longest list a message may carry; the writer cuts longer ones.
inline constexpr std::uint32_t kMaxWireTextBytes = 4096;
inline constexpr std::uint32_t kMaxWireListLength = 64;

enum class WireTag : std::uint8_t { Int = 1, Float = 2, Bool = 3, Text = 4, Vector = 5, Rotation = 6, List = 7 };

class WireWriter {
 public:
  void WriteInt(std::int32_t value);
  void WriteFloat(float value);
  void WriteBool(bool value);
  void WriteText(std::string_view text);
  void WriteVector(Vector3 value);
  void WriteRotation(Quaternion value);
  void WriteValue(const MethodArg& value);
  void WriteList(std::span<const MethodArg> values);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  /// Hands the encoded message over; the writer is empty afterwards.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void PutTag(WireTag tag) { bytes_.push_back(static_cast<std::uint8_t>(tag)); }
  void PutU32(std::uint32_t value);
  void PutFloat(float value);

  std::vector<std::uint8_t> bytes_;
};

/// Reads values in the order they were written. A read that does not find the expected tag, a
/// complete payload or a value inside the limits answers false, leaves `out` as it was and
/// fails every later read too.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ReadInt(std::int32_t& out);
  bool ReadFloat(float& out);
  bool ReadBool(bool& out);
  bool ReadText(std::string& out);
  bool ReadVector(Vector3& out);
  bool ReadRotation(Quaternion& out);
  /// Any value but a list.
  bool ReadValue(MethodArg& out);
  bool ReadList(std::vector<MethodArg>& out);

  bool failed() const { return failed_; }
  /// True when every byte has been read and nothing failed.
  bool atEnd() const { return !failed_ && offset_ == bytes_.size(); }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  bool Expect(WireTag tag);
  bool GetU32(std::uint32_t& out);
  bool GetFloat(float& out);
  bool GetFloats(float* out, std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace tarvolo
