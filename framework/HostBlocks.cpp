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

// A piece runs in parts: the frames of a bypass fade under way, then the
// rest processed or copied through as the bypass stands.
void IHostCore::ProcessPiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames) {
  while (frames > 0) {
    const bool bypassed = IsBypassed();
    fade_.Start(bypassed);
    const std::int32_t fading = std::min(frames, fade_.FramesLeft(bypassed));
    const std::int32_t part = fading > 0 ? fading : frames;
    BindPiece(audio, start, part);
    if (fading > 0) {
      CrossfadePiece(audio, start, part, bypassed);
    } else {
      bypassed ? PassThroughFloat(part) : RunBlockFloat(part);
    }
    ReductionOutput().TakePiece(ReductionMeter());
    start += static_cast<std::uint32_t>(part);
    frames -= part;
  }
}

// A 32-bit side goes through the base's scratch buffers, whose converted
// output only a 32-bit output takes.
void IHostCore::BindPiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames) {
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
  BindKey(audio, start, frames);
}

// A 64-bit key is read in place; a 32-bit one, and a channel without an
// array, through the scratch buffers. A key of one channel feeds every
// channel of the detector (a mono key of the stereo layout).
void IHostCore::BindKey(const HostAudio& audio, std::uint32_t start, std::int32_t frames) {
  keyFed_ = !key_.empty() && (audio.key64 != nullptr || audio.key32 != nullptr);
  if (!keyFed_) return;
  const auto count = static_cast<std::size_t>(frames);
  for (std::size_t k = 0; k < key_.size(); ++k) {
    if (k > 0 && audio.keyChannels == 1) {
      key_[k] = key_[0];
      continue;
    }
    std::vector<double>& scratch = keyScratch_[k];
    const bool given = k < audio.keyChannels;
    if (audio.key64 != nullptr && given && audio.key64[k] != nullptr) {
      key_[k] = audio.key64[k] + start;
      continue;
    }
    const float* samples = audio.key64 == nullptr && given ? audio.key32[k] : nullptr;
    if (samples != nullptr) {
      std::copy_n(samples + start, std::min(count, scratch.size()), scratch.begin());
    } else {
      std::fill_n(scratch.begin(), std::min(count, scratch.size()), 0.0);
    }
    key_[k] = scratch.data();
  }
}

namespace {

// Keeps the host's output arrays of a piece (without `mix`) or mixes the
// kept samples into them by the fade's weights, channel by channel, `kept`
// holding `stride` frames a channel.
template <class Sample>
void KeepOrMix(Sample* const* outputs, std::uint32_t channels, std::uint32_t start, std::int32_t frames, double* kept,
               std::size_t stride, const BypassFade* mix, bool bypassed) {
  if (outputs == nullptr) return;
  for (std::uint32_t k = 0; k < channels; ++k, kept += stride) {
    if (outputs[k] == nullptr) continue;
    Sample* out = outputs[k] + start;
    for (std::int32_t i = 0; i < frames; ++i) {
      if (mix == nullptr) {
        kept[i] = out[i];
        continue;
      }
      const double weight = mix->ProcessedWeight(bypassed, i);
      // The ends are exact: the unprocessed side unchanged, a processed
      // sample that is not finite kept out of a frame it has no weight in.
      if (weight <= 0.0) {
        out[i] = static_cast<Sample>(kept[i]);
      } else if (weight < 1.0) {
        out[i] = static_cast<Sample>(kept[i] + (static_cast<double>(out[i]) - kept[i]) * weight);
      }
    }
  }
}

}  // namespace

// The unprocessed output is made and kept first (in place, the effect then
// reads the same input), then the effect runs and its output is mixed in.
void IHostCore::CrossfadePiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames, bool bypassed) {
  const std::uint32_t channels = std::min(audio.outputChannels, static_cast<std::uint32_t>(outputs64_.size()));
  const std::size_t stride = outputs64_.empty() ? 0 : unprocessed_.size() / outputs64_.size();
  if (stride < static_cast<std::size_t>(frames)) {
    // No room to keep the unprocessed side (no setup sized it): no fade.
    fade_.Settle(bypassed);
    bypassed ? PassThroughFloat(frames) : RunBlockFloat(frames);
    return;
  }
  PassThroughFloat(frames);
  KeepOrMix(audio.outputs64, channels, start, frames, unprocessed_.data(), stride, nullptr, bypassed);
  if (audio.outputs64 == nullptr)
    KeepOrMix(audio.outputs32, channels, start, frames, unprocessed_.data(), stride, nullptr, bypassed);
  RunBlockFloat(frames);
  KeepOrMix(audio.outputs64, channels, start, frames, unprocessed_.data(), stride, &fade_, bypassed);
  if (audio.outputs64 == nullptr)
    KeepOrMix(audio.outputs32, channels, start, frames, unprocessed_.data(), stride, &fade_, bypassed);
  fade_.Advance(bypassed, frames);
  // The meters show where the switch leads: no reduction on the way to the
  // bypass.
  if (bypassed) ReductionMeter().PublishUnity();
}

}  // namespace tamblor
