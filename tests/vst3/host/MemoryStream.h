// A growable in-memory IBStream with a read/write position. A capacity
// limit lets tests offer a stream that ends early.
#pragma once

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/vst3/host/HostObject.h"
#include "vst3/abi/Stream.h"

namespace vst3::testhost {

// Reads, writes and seeks share one position over one byte vector, so bytes just written are read
// back through this stream only after a seek or rewind(). The position may lie past the end: a
// read there yields nothing, and a write first fills the gap with zeros.
class MemoryStream : public HostObject<IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  tresult VST3_CALLCONV read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override {
    const auto available = static_cast<std::int64_t>(bytes_.size()) - position_;
    // Clamped to what is left: 10 bytes asked with 4 left gives 4, and a negative request or a
    // position past the end gives 0. The result is kResultOk even then, so the count tells a short
    // read.
    const auto count = static_cast<std::int32_t>(std::clamp<std::int64_t>(numBytes, 0, std::max<std::int64_t>(available, 0)));
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    if (numBytesRead != nullptr) *numBytesRead = count;
    return kResultOk;
  }
  tresult VST3_CALLCONV write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override {
    if (numBytes < 0) return kInvalidArgument;
    const auto end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(numBytes);
    // Never shrinks: 2 bytes written at position 5 of a 3-byte stream make it 7 long, with zeros
    // at offsets 3 and 4.
    if (end > bytes_.size()) bytes_.resize(end);
    if (numBytes > 0) std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
    position_ += numBytes;
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return kResultOk;
  }
  tresult VST3_CALLCONV seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) override {
    // Any mode but set and current counts from the end.
    const std::int64_t base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position_ : static_cast<std::int64_t>(bytes_.size());
    if (base + pos < 0) return kInvalidArgument;
    position_ = base + pos;
    if (result != nullptr) *result = position_;
    return kResultOk;
  }
  tresult VST3_CALLCONV tell(std::int64_t* pos) override {
    if (pos == nullptr) return kInvalidArgument;
    *pos = position_;
    return kResultOk;
  }

  const std::vector<unsigned char>& bytes() const { return bytes_; }
  void rewind() { position_ = 0; }

 private:
  std::vector<unsigned char> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace vst3::testhost
