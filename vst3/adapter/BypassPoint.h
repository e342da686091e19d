#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/HostAudio.h"
#include "framework/IHostCore.h"

namespace tamblor {

// The last point of a block's bypass queue, applied at its offset in the
// block, so that the bypass fade starts on the sample where the host put the
// switch. Audio thread, under ParameterLock.
class BypassPoint final : public TimedChanges {
 public:
  explicit BypassPoint(IHostCore& core) : core_(core) {}

  void Set(std::int32_t offset, bool bypassed) {
    present_ = true;
    offset_ = static_cast<std::uint32_t>(std::max(offset, 0));
    bypassed_ = bypassed;
  }
  std::uint32_t Count() const override { return present_ ? 1 : 0; }
  bool FrameOf(std::uint32_t, std::uint32_t& frame) const override {
    frame = offset_;
    return true;
  }
  void Apply(std::uint32_t) override { core_.ApplyHostBypass(bypassed_); }

 private:
  IHostCore& core_;
  bool present_ = false;
  std::uint32_t offset_ = 0;
  bool bypassed_ = false;
};

}  // namespace tamblor
