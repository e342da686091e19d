// A growable byte stream in memory, for the plug-in's state.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/render/HostObject.h"
#include "vst3/abi/Stream.h"

namespace tamblor::render {

// Owns its bytes in a vector and starts at position 0, whether it begins empty or is filled with
// given bytes.
class MemoryStream final : public HostObject<vst3::IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // The whole content, whatever the current position; the reference is good only while the stream
  // lives, so copy the bytes to keep them longer.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  vst3::tresult VST3_CALLCONV read(void* buffer, std::int32_t count, std::int32_t* read) override;
  vst3::tresult VST3_CALLCONV write(void* buffer, std::int32_t count, std::int32_t* written) override;
  vst3::tresult VST3_CALLCONV seek(std::int64_t position, std::int32_t mode, std::int64_t* result) override;
  vst3::tresult VST3_CALLCONV tell(std::int64_t* position) override;

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace tamblor::render
