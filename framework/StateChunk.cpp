/*
 * Stores doubles and integers in a byte buffer that is filled at the end and read by position.
 * Appends obtain their room through Reserve before writing a byte, so a failed one leaves the
 * contents as they were. Reads check the position with Holds, and the position they return feeds
 * the next read; a -1 passed on is refused again.
 */
#include "framework/StateChunk.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace tamblor {

namespace {

// The buffer grows by at least this many bytes, and by half its size when
// that is more.
constexpr std::int64_t kGranularity = 4096;

}  // namespace

bool StateChunk::Reserve(std::int64_t byteCount) {
  // Sizes and positions are handed out as 32-bit integers, so the buffer may not outgrow them.
  if (byteCount > std::numeric_limits<std::int32_t>::max()) return false;
  const auto capacity = static_cast<std::int64_t>(bytes_.capacity());
  if (byteCount <= capacity) return true;
  // From a capacity of 4096, a request for 4097 gives 8192; from 10000, a request for 10001 gives
  // 15000.
  const std::int64_t grown = std::max({byteCount, capacity + kGranularity, capacity + capacity / 2});
  try {
    bytes_.reserve(static_cast<std::size_t>(std::min<std::int64_t>(grown, std::numeric_limits<std::int32_t>::max())));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool StateChunk::Resize(std::int32_t byteCount) {
  // Reserve accepts a negative count as already covered, so it is refused here before the cast
  // makes it huge.
  if (byteCount < 0 || !Reserve(byteCount)) return false;
  bytes_.resize(static_cast<std::size_t>(byteCount), 0);
  return true;
}

std::int32_t StateChunk::AppendLittleEndian(std::uint64_t bits, int byteCount) {
  if (!Reserve(static_cast<std::int64_t>(bytes_.size()) + byteCount)) return -1;
  for (int i = 0; i < byteCount; ++i) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return Size();
}

std::int32_t StateChunk::AppendDouble(double value) {
  return AppendLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

std::int32_t StateChunk::AppendInt32(std::int32_t value) {
  return AppendLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}

bool StateChunk::Holds(std::int32_t position, int byteCount) const {
  // Added in 64 bits, so a position near the 32-bit limit cannot overflow and pass.
  return position >= 0 && static_cast<std::int64_t>(position) + byteCount <= static_cast<std::int64_t>(bytes_.size());
}

std::uint64_t StateChunk::LittleEndianAt(std::int32_t position, int byteCount) const {
  std::uint64_t bits = 0;
  for (int i = 0; i < byteCount; ++i) {
    bits |= static_cast<std::uint64_t>(bytes_[static_cast<std::size_t>(position + i)]) << (8 * i);
  }
  return bits;
}

std::int32_t StateChunk::ReadDouble(std::int32_t position, double& out) const {
  if (!Holds(position, 8)) return -1;
  out = std::bit_cast<double>(LittleEndianAt(position, 8));
  return position + 8;
}

std::int32_t StateChunk::ReadInt32(std::int32_t position, std::int32_t& out) const {
  if (!Holds(position, 4)) return -1;
  out = std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndianAt(position, 4)));
  return position + 4;
}

}  // namespace tamblor
