#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/BypassFade.h"
#include "framework/DeliveredState.h"
#include "framework/HostAudio.h"
#include "framework/IEffectBase.h"

namespace tamblor {

// The scratch buffers hold at most this many frames however large a maximum
// block a host announces; longer blocks are processed in pieces, which the
// effect cannot tell from one block.
inline constexpr std::int32_t kLargestScratchBlock = 1 << 16;

// What every format calls the key input.
inline constexpr char kKeyInputName[] = "Key";

// The work every plug-in format does alike, done once: setting up for a rate
// and a maximum block, activation, the first preset and the defaults it
// leaves, applying a host's values, saving and loading the state, and
// processing a host block in pieces. A format adapter derives from it and
// only translates its host's calls and data into these operations.
class IHostCore : public IEffectBase {
 public:
  IHostCore(const EffectConfig& config, std::int32_t formatKind, void* instanceInfo);

  // A rate the filters can run at: finite, at least one sample per second,
  // within their 32-bit rates.
  static bool IsRunnableRate(double rate);

  // Main thread. Sizes the scratch buffers for blocks of up to maxFrames
  // (at most kLargestScratchBlock), then under ParameterLock sets the rate,
  // resets the effect and runs alsoUnderLock. False, changing nothing, for a
  // rate IsRunnableRate refuses or a maximum below one frame.
  template <class UnderLock>
  bool SetUp(double rate, std::int64_t maxFrames, UnderLock&& alsoUnderLock) {
    if (!IsRunnableRate(rate) || maxFrames < 1) return false;
    std::vector<double> unprocessed = SizeScratch(maxFrames);
    std::lock_guard lock(ParameterLock());
    ApplyRate(rate, unprocessed);
    alsoUnderLock();
    return true;
  }
  bool SetUp(double rate, std::int64_t maxFrames) {
    return SetUp(rate, maxFrames, [] {});
  }
  // Main thread, once the host is known: recalls the first preset and keeps
  // the values it leaves as the parameters' defaults (also the editor's).
  // Takes ParameterLock.
  void StartWithFirstPreset();
  // A parameter's default in its own unit: its value after the first
  // preset (before StartWithFirstPreset, its value now). 0 outside the table.
  double DefaultValue(int index) const;
  double DefaultNormalized(int index) const;
  // Main thread; takes ParameterLock, tells the effect, then records the
  // state, which IsActive reads on any thread.
  void SetActive(bool active);
  bool IsActive() const { return active_.load(std::memory_order_acquire); }
  // Main or audio thread; the effect restarts under ParameterLock, and a
  // bypass fade under way ends where it leads.
  void Reset();

  // A host's value for a parameter: normalized (limited to [0, 1]) or plain
  // (limited to the range, whole for a stepped parameter). The editor shows
  // it, then the effect takes it. A value that is not finite or an index
  // outside the table changes nothing. Under ParameterLock held by the caller.
  void ApplyHostNormalized(int index, double normalized);
  void ApplyHostPlain(int index, double plain);
  void ApplyHostBypass(bool bypassed) { SetBypassed(bypassed); }

  // The stored state: every value, then the bypass flag (StateLayout.h).
  // Main thread; the chunk gets its room before ParameterLock is taken.
  bool SaveHostState(StateChunk& chunk);
  // Applies a delivered state by the format's policy; true when it was whole.
  // Main thread; allocates before ParameterLock, then applies under it.
  bool LoadHostState(const DeliveredState& state, StateLoadPolicy policy);

  // The read-only gain reduction output comes after the effect's parameters,
  // under the same identifier in every format.
  std::uint32_t ReductionOutputId() const { return static_cast<std::uint32_t>(ParameterCount()); }
  // The effect parameter (by its index) or the reduction output with that
  // identifier, as the formats publish them; null for any other. Any thread.
  const IParam* PublishedParameter(std::uint32_t id) const {
    if (id < ReductionOutputId()) return Parameter(static_cast<int>(id));
    return id == ReductionOutputId() ? &ReductionOutput().Description() : nullptr;
  }

  // Processes frames of a host block: between the changes' frames (each
  // applied at its frame) and in pieces of at most the block size, bypassed
  // pieces copied through. A bypass switch crossfades linearly from the frame
  // where it arrives over BypassFade::kSeconds, the effect running through
  // the fade; a setup ends a fade at once. Nothing before a setup. A block
  // with frames makes its largest reduction the ReductionOutput's value,
  // which the format then reports to its host. Audio thread, under
  // ParameterLock held by the caller; never allocates.
  void ProcessHostBlock(const HostAudio& audio, std::uint32_t frames, TimedChanges* changes = nullptr);

  // The channels of the key input the configuration declares (0: none).
  std::int32_t KeyChannelCount() const { return static_cast<std::int32_t>(key_.size()); }
  // During ProcessSamples: the key's channel arrays for the piece, in 64-bit
  // samples (a channel the host leaves without an array is silent; a host's
  // one-channel key is every channel's), or null
  // while the host does not feed the key. Audio thread, under ParameterLock.
  const double* const* KeyInputs() const { return keyFed_ ? key_.data() : nullptr; }

 private:
  // Sizes the base's scratch buffers and gives the buffer for the
  // unprocessed side of a fade, which ApplyRate takes under ParameterLock.
  std::vector<double> SizeScratch(std::int64_t maxFrames);
  void ApplyRate(double rate, std::vector<double>& unprocessed);
  void ShowOnEditor(int index, const IParam& param);
  void ProcessRange(const HostAudio& audio, std::uint32_t start, std::uint32_t frames);
  void ProcessPiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames);
  void BindPiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames);
  void BindKey(const HostAudio& audio, std::uint32_t start, std::int32_t frames);
  void CrossfadePiece(const HostAudio& audio, std::uint32_t start, std::int32_t frames, bool bypassed);

  std::atomic<bool> active_{false};
  std::vector<double> defaults_;
  // Channel arrays of the current piece, sized once for the plug-in's
  // channels so that processing does not allocate.
  std::vector<const float*> inputs32_;
  std::vector<const double*> inputs64_;
  std::vector<float*> outputs32_;
  std::vector<double*> outputs64_;
  BypassFade fade_;
  // The unprocessed output of a fading piece, BlockSize() frames a channel.
  std::vector<double> unprocessed_;
  // The key's arrays of the current piece, and the 64-bit copies of a 32-bit
  // key (and the silence of a missing channel), sized by the setup.
  std::vector<const double*> key_;
  std::vector<std::vector<double>> keyScratch_;
  bool keyFed_ = false;
};

}  // namespace tamblor
