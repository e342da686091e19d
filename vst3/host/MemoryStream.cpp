/*
 * Keeps the stream as a byte vector plus one position that reads, writes and seeks share. A read
 * stops at the end of the data and reports how much it took, while a write overwrites in place and
 * grows the vector when it runs past the end. Seeking beyond the end is allowed and changes no
 * data by itself.
 */
#include "vst3/host/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vst3::host {
namespace {

// States of a few hundred bytes; anything near this is a misbehaving caller.
constexpr std::size_t kLargestStream = std::size_t{1} << 30;

}  // namespace

tresult VST3_CALLCONV MemoryStream::read(void* buffer, std::int32_t count, std::int32_t* read) {
  if (read != nullptr) *read = 0;
  if (count < 0 || (buffer == nullptr && count > 0)) return kInvalidArgument;
  // The position may lie past the end after a seek; with 10 bytes and position 25 the min gives 0
  // available instead of a wrapped huge number.
  const std::size_t available = bytes_.size() - std::min(position_, bytes_.size());
  const std::size_t taken = std::min(available, static_cast<std::size_t>(count));
  if (taken > 0) std::memcpy(buffer, bytes_.data() + position_, taken);
  position_ += taken;
  if (read != nullptr) *read = static_cast<std::int32_t>(taken);
  return kResultOk;
}

tresult VST3_CALLCONV MemoryStream::write(void* buffer, std::int32_t count, std::int32_t* written) {
  if (written != nullptr) *written = 0;
  if (count < 0 || (buffer == nullptr && count > 0)) return kInvalidArgument;
  const auto size = static_cast<std::size_t>(count);
  if (position_ + size > kLargestStream) return kOutOfMemory;
  // Growth fills any gap with zeros: writing 5 bytes at position 25 into 10 bytes makes 30, with
  // bytes 10 to 24 zero.
  if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
  if (size > 0) std::memcpy(bytes_.data() + position_, buffer, size);
  position_ += size;
  if (written != nullptr) *written = count;
  return kResultOk;
}

tresult VST3_CALLCONV MemoryStream::seek(std::int64_t position, std::int32_t mode, std::int64_t* result) {
  std::int64_t base = 0;
  if (mode == kIBSeekCur)
    base = static_cast<std::int64_t>(position_);
  else if (mode == kIBSeekEnd)
    base = static_cast<std::int64_t>(bytes_.size());
  else if (mode != kIBSeekSet)
    return kInvalidArgument;
  // Tested before adding because signed overflow is undefined; base is never negative, so the sum
  // can only overflow upwards.
  if (position > std::numeric_limits<std::int64_t>::max() - base) return kInvalidArgument;
  const std::int64_t target = base + position;
  // On 10 bytes, -4 from the end lands on 6, while -11 gives -1 and is refused with the position
  // unchanged.
  if (target < 0 || static_cast<std::uint64_t>(target) > kLargestStream) return kInvalidArgument;
  position_ = static_cast<std::size_t>(target);
  if (result != nullptr) *result = target;
  return kResultOk;
}

tresult VST3_CALLCONV MemoryStream::tell(std::int64_t* position) {
  if (position == nullptr) return kInvalidArgument;
  *position = static_cast<std::int64_t>(position_);
  return kResultOk;
}

}  // namespace vst3::host
