// A host block processed in pieces, for IHostCore.
#include <algorithm>
#include <vector>

#include "framework/IHostCore.h"

namespace tamblor {
namespace {

// Fills `piece` with the host's channel arrays advanced to frame `start`;
// entries past the host's channels, and null arrays, stay null. Null when the
// host gave no arrays.
template <class Target, class Sample>
Target* const* OffsetChannels(Sample* const* channels, std::uint32_t available, std::uint32_t start,
                              std::vector<Target*>& piece) {
  if (channels == nullptr) return nullptr;
  for (std::size_t k = 0; k < piece.size(); ++k)
    piece[k] = k < available && channels[k] != nullptr ? channels[k] + start : nullptr;
  return piece.data();
}

}  // namespace

void IHostCore::ProcessHostBlock(const HostAudio& audio, std::uint32_t frames, TimedChanges* changes) {
  if (frames > 0) ReductionOutput().BeginBlock();
  std::uint32_t done = 0;
  const std::uint32_t count = changes != nullptr ? changes->Count() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t at = 0;
    if (!changes->FrameOf(i, at)) continue;
    at = std::clamp(at, done, frames);
    if (at > done) ProcessRange(audio, done, at - done);
    done = at;
    changes->Apply(i);
  }
  if (done < frames) ProcessRange(audio, done, frames - done);
  if (frames > 0) ReductionOutput().EndBlock();
}

void IHostCore::ProcessRange(const HostAudio& audio, std::uint32_t start, std::uint32_t frames) {
  if (BlockSize() < 1) return;
  const auto block = static_cast<std::uint32_t>(BlockSize());
  for (std::uint32_t done = 0; done < frames; done += block)
    ProcessPiece(audio, start + done, static_cast<std::int32_t>(std::min(block, frames - done)));
}

// A 32-bit side goes through the base's scratch buffers, whose converted
// output only a 32-bit output takes.
void IHostCore::ProcessPiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames) {
  if (audio.inputs64 != nullptr) {
    BindInputs(0, InputChannelCount(), OffsetChannels(audio.inputs64, audio.inputChannels, start, inputs64_));
  } else if (audio.inputs32 != nullptr) {
    BindInputs(0, InputChannelCount(), OffsetChannels(audio.inputs32, audio.inputChannels, start, inputs32_), frames);
  } else {
    // No input arrays: the effect hears silence, not an earlier block.
    BindInputs(0, InputChannelCount(), static_cast<const double* const*>(nullptr));
  }
  if (audio.outputs64 != nullptr) {
    BindOutputs(0, OutputChannelCount(), OffsetChannels(audio.outputs64, audio.outputChannels, start, outputs64_));
  } else {
    BindOutputs(0, OutputChannelCount(), OffsetChannels(audio.outputs32, audio.outputChannels, start, outputs32_));
  }
  IsBypassed() ? PassThroughFloat(frames) : RunBlockFloat(frames);
  ReductionOutput().TakePiece(ReductionMeter());
}

}  // namespace tamblor
