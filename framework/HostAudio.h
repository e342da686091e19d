#pragma once

#include <cstdint>

namespace tamblor {

// A host's audio for one block, as its format hands it over: the channel
// arrays of each side in 32-bit or 64-bit samples (the 64-bit ones win when a
// host gives both), each array at the block's first frame. A side without
// arrays hears or makes silence; a null channel array stands for silence too.
struct HostAudio {
  const float* const* inputs32 = nullptr;
  const double* const* inputs64 = nullptr;
  std::uint32_t inputChannels = 0;
  float* const* outputs32 = nullptr;
  double* const* outputs64 = nullptr;
  std::uint32_t outputChannels = 0;
};

// The parameter changes that arrive with a block, each at its frame, in the
// order the host lists them (frames that go back are taken as the frame of
// the change before). Audio thread, under ParameterLock; Apply must not
// allocate, block or call the host.
class TimedChanges {
 public:
  virtual std::uint32_t Count() const = 0;
  // False for an entry that is no change of ours (it is skipped).
  virtual bool FrameOf(std::uint32_t index, std::uint32_t& frame) const = 0;
  virtual void Apply(std::uint32_t index) = 0;

 protected:
  ~TimedChanges() = default;
};

}  // namespace tamblor
