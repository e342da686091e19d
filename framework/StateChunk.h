#pragma once

#include <cstdint>
#include <vector>

namespace tamblor {

// A growable byte buffer for stored states and preset contents. Doubles are
// 8-byte IEEE-754 values and integers 4-byte two's-complement values, both
// little-endian whatever the byte order of the machine.
class StateChunk {
 public:
  std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.size()); }
  // The bytes, or null while the chunk is empty.
  const std::uint8_t* Bytes() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  std::uint8_t* Bytes() { return bytes_.empty() ? nullptr : bytes_.data(); }

  // Append a value; returns the new size, or -1 when the buffer cannot grow.
  std::int32_t AppendDouble(double value);
  std::int32_t AppendInt32(std::int32_t value);

  // Read a value at position; returns the position after it, or -1 (leaving
  // out untouched) when the chunk holds no complete value there.
  std::int32_t ReadDouble(std::int32_t position, double& out) const;
  std::int32_t ReadInt32(std::int32_t position, std::int32_t& out) const;

  // Resize to byteCount bytes (new bytes are zero); false when it cannot grow.
  // Shrinking keeps the room.
  bool Resize(std::int32_t byteCount);
  // Makes room for byteCount bytes, so that appending up to them does not
  // allocate; false when the buffer cannot grow.
  bool Reserve(std::int64_t byteCount);

 private:
  std::int32_t AppendLittleEndian(std::uint64_t bits, int byteCount);
  bool Holds(std::int32_t position, int byteCount) const;
  std::uint64_t LittleEndianAt(std::int32_t position, int byteCount) const;

  std::vector<std::uint8_t> bytes_;
};

}  // namespace tamblor
