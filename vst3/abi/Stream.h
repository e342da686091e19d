// The host's byte stream through which state is saved and restored.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

// Declares the byte stream used for saved state, with seek modes counted from the start, the
// current position or the end. Reads and writes report the bytes actually moved through a separate
// pointer, so callers compare that count as well as the result code.
inline constexpr std::int32_t kIBSeekSet = 0;
inline constexpr std::int32_t kIBSeekCur = 1;
inline constexpr std::int32_t kIBSeekEnd = 2;

class IBStream : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

  // [main thread]
  virtual tresult VST3_CALLCONV read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) = 0;
  virtual tresult VST3_CALLCONV write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) = 0;
  virtual tresult VST3_CALLCONV seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) = 0;
  virtual tresult VST3_CALLCONV tell(std::int64_t* pos) = 0;
};

}  // namespace vst3
