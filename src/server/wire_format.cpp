/*
 * Turns values into bytes and back, each value being a tag byte followed by its content, with
 * numbers in little-endian order. The writer appends to `bytes_`; the reader walks `offset_` over
 * its input and checks the tag and the bytes left before it takes anything. The public pairs must
 * agree on tag, order and limits, so a change to one side needs the same change on the other. A
 * Read method sets its `out` only once the whole value has been read, though `offset_` may have
 * moved by then.
 */
#include "server/wire_format.h"

#include <cmath>
#include <cstring>

namespace tarvolo {

void WireWriter::PutU32(std::uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 258 goes out as 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void WireWriter::PutFloat(float value) {
  std::uint32_t raw = 0;
  std::memcpy(&raw, &value, sizeof raw);  // std::bit_cast is missing from the browser build's library
  PutU32(raw);
}

// Five bytes in all; -1 becomes the tag and four bytes of FF.
void WireWriter::WriteInt(std::int32_t value) {
  PutTag(WireTag::Int);
  PutU32(static_cast<std::uint32_t>(value));
}

void WireWriter::WriteFloat(float value) {
  PutTag(WireTag::Float);
  PutFloat(value);
}

void WireWriter::WriteBool(bool value) {
  PutTag(WireTag::Bool);
  bytes_.push_back(value ? 1 : 0);
}

void WireWriter::WriteText(std::string_view text) {
  // ReadText refuses anything longer, so the text is cut rather than sent unreadable.
  if (text.size() > kMaxWireTextBytes) text = text.substr(0, kMaxWireTextBytes);
  PutTag(WireTag::Text);
  PutU32(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void WireWriter::WriteVector(Vector3 value) {
  PutTag(WireTag::Vector);
  // No count is written, as the tag implies three floats: 13 bytes in all.
  for (float part : {value.x, value.y, value.z}) PutFloat(part);
}

void WireWriter::WriteRotation(Quaternion value) {
  PutTag(WireTag::Rotation);
  for (float part : {value.x, value.y, value.z, value.w}) PutFloat(part);
}

void WireWriter::WriteValue(const MethodArg& value) {
  std::visit(
      [this](const auto& held) {
        using V = std::remove_cvref_t<decltype(held)>;
        // The last branch takes what is left, the rotation. A type added to MethodArg needs its
        // own branch here and a case in ReadValue.
        if constexpr (std::is_same_v<V, int>) WriteInt(held);
        else if constexpr (std::is_same_v<V, float>) WriteFloat(held);
        else if constexpr (std::is_same_v<V, bool>) WriteBool(held);
        else if constexpr (std::is_same_v<V, std::string>) WriteText(held);
        else if constexpr (std::is_same_v<V, Vector3>) WriteVector(held);
        else WriteRotation(held);
      },
      value);
}

void WireWriter::WriteList(std::span<const MethodArg> values) {
  // Cut before the count is written, so the count matches the values that follow.
  if (values.size() > kMaxWireListLength) values = values.first(kMaxWireListLength);
  PutTag(WireTag::List);
  PutU32(static_cast<std::uint32_t>(values.size()));
  for (const MethodArg& value : values) WriteValue(value);
}

bool WireReader::Expect(WireTag tag) {
  // The bounds check must precede the look at the byte. The tag is consumed only when it matches.
  if (failed_ || offset_ >= bytes_.size() || bytes_[offset_] != static_cast<std::uint8_t>(tag)) return Fail();
  ++offset_;
  return true;
}

bool WireReader::GetU32(std::uint32_t& out) {
  // The subtraction cannot wrap, because `offset_` is moved only after a check that the bytes are
  // there. With 10 bytes and the offset at 7, 3 are left and the read fails.
  if (bytes_.size() - offset_ < 4) return Fail();
  out = 0;
  // 02 01 00 00 gives 2 + 1 * 256 = 258.
  for (int index = 0; index < 4; ++index) out |= std::uint32_t{bytes_[offset_ + index]} << (8 * index);
  offset_ += 4;
  return true;
}

bool WireReader::GetFloat(float& out) {
  std::uint32_t raw = 0;
  if (!GetU32(raw)) return false;
  float value = 0;
  std::memcpy(&value, &raw, sizeof value);
  // Positions and speeds are never infinite or NaN; such a value is a broken message.
  if (!std::isfinite(value)) return Fail();
  out = value;
  return true;
}

// On failure the earlier floats are already in `out`, so callers pass a local array and copy it
// when complete.
bool WireReader::GetFloats(float* out, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    if (!GetFloat(out[index])) return false;
  }
  return true;
}

bool WireReader::ReadInt(std::int32_t& out) {
  std::uint32_t raw = 0;
  if (!Expect(WireTag::Int) || !GetU32(raw)) return false;
  out = static_cast<std::int32_t>(raw);
  return true;
}

bool WireReader::ReadFloat(float& out) {
  float value = 0;
  if (!Expect(WireTag::Float) || !GetFloat(value)) return false;
  out = value;
  return true;
}

bool WireReader::ReadBool(bool& out) {
  if (!Expect(WireTag::Bool)) return false;
  // Only 0 and 1 are accepted; a byte of 2 fails.
  if (offset_ >= bytes_.size() || bytes_[offset_] > 1) return Fail();
  out = bytes_[offset_++] == 1;
  return true;
}

bool WireReader::ReadText(std::string& out) {
  std::uint32_t length = 0;
  if (!Expect(WireTag::Text) || !GetU32(length)) return false;
  // The claimed length is held against the cap and the bytes left before anything is copied: a
  // length of 10 with 6 bytes left fails.
  if (length > kMaxWireTextBytes || length > bytes_.size() - offset_) return Fail();
  out.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return true;
}

bool WireReader::ReadVector(Vector3& out) {
  float parts[3];
  if (!Expect(WireTag::Vector) || !GetFloats(parts, 3)) return false;
  out = {parts[0], parts[1], parts[2]};
  return true;
}

bool WireReader::ReadRotation(Quaternion& out) {
  float parts[4];
  if (!Expect(WireTag::Rotation) || !GetFloats(parts, 4)) return false;
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool WireReader::ReadValue(MethodArg& out) {
  if (failed_ || offset_ >= bytes_.size()) return Fail();
  // Only peeks at the tag; the method chosen consumes it through Expect.
  switch (static_cast<WireTag>(bytes_[offset_])) {
    case WireTag::Int: {
      std::int32_t value = 0;
      if (!ReadInt(value)) return false;
      out = static_cast<int>(value);
      return true;
    }
    case WireTag::Float: {
      float value = 0;
      if (!ReadFloat(value)) return false;
      out = value;
      return true;
    }
    case WireTag::Bool: {
      bool value = false;
      if (!ReadBool(value)) return false;
      out = value;
      return true;
    }
    case WireTag::Text: {
      std::string value;
      if (!ReadText(value)) return false;
      out = std::move(value);
      return true;
    }
    case WireTag::Vector: {
      Vector3 value;
      if (!ReadVector(value)) return false;
      out = value;
      return true;
    }
    case WireTag::Rotation: {
      Quaternion value;
      if (!ReadRotation(value)) return false;
      out = value;
      return true;
    }
    // Also where a list's tag ends up, so lists cannot nest and reading does not recurse.
    default:
      return Fail();
  }
}

bool WireReader::ReadList(std::vector<MethodArg>& out) {
  std::uint32_t count = 0;
  if (!Expect(WireTag::List) || !GetU32(count)) return false;
  // Each value takes at least two bytes, so a count the rest cannot hold is refused up front.
  if (count > kMaxWireListLength || count > (bytes_.size() - offset_) / 2) return Fail();
  std::vector<MethodArg> values(count);
  for (MethodArg& value : values) {
    if (!ReadValue(value)) return false;
  }
  // Handed over only when every value was read; a broken list leaves `out` as it was.
  out = std::move(values);
  return true;
}

}  // namespace tarvolo
