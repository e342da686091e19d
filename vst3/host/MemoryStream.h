// A growable in-memory IBStream with a read/write position, for the plug-in's
// state. Bad arguments (negative counts, a null buffer, an unknown seek mode,
// a position before the start) get kInvalidArgument.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/abi/Stream.h"
#include "vst3/host/HostObject.h"

namespace vst3::host {

class MemoryStream : public HostObject<IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  // The plug-in's calls, on the thread that hands it the stream.
  tresult VST3_CALLCONV read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override;
  tresult VST3_CALLCONV write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override;
  tresult VST3_CALLCONV seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) override;
  tresult VST3_CALLCONV tell(std::int64_t* pos) override;

  // The host's side, never while the plug-in holds the stream.
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  void rewind() { position_ = 0; }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vst3::host
