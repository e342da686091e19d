/*
 * Applies what a host decides to the effect base: sample rate, activation, resets and parameter
 * values. SizeScratch allocates ahead of ApplyRate, which only swaps a buffer in.
 * StartWithFirstPreset fixes the defaults that DefaultValue and DefaultNormalized report later.
 * ApplyRate and the ApplyHost methods take no lock, so their caller must hold ParameterLock, as
 * the hooks they run require.
 */
#include "framework/IHostCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamblor {

IHostCore::IHostCore(const EffectConfig& config, std::int32_t formatKind, void* instanceInfo)
    : IEffectBase(WithFormat(config, formatKind), instanceInfo),
      inputs32_(static_cast<std::size_t>(InputChannelCount())),
      inputs64_(static_cast<std::size_t>(InputChannelCount())),
      outputs32_(static_cast<std::size_t>(OutputChannelCount())),
      outputs64_(static_cast<std::size_t>(OutputChannelCount())) {}

bool IHostCore::IsRunnableRate(double rate) {
  return std::isfinite(rate) && rate >= 1.0 && rate <= std::numeric_limits<std::int32_t>::max();
}

// The returned buffer holds the capped frame count for every output: 512 frames and 2 outputs give
// 1024 zeros.
std::vector<double> IHostCore::SizeScratch(std::int64_t maxFrames) {
  const auto frames = static_cast<std::int32_t>(std::min<std::int64_t>(maxFrames, kLargestScratchBlock));
  SetMaxBlockSize(frames);
  return std::vector<double>(static_cast<std::size_t>(frames) * outputs64_.size());
}

// The old buffer of the unprocessed side leaves with `unprocessed`, freed
// after ParameterLock.
void IHostCore::ApplyRate(double rate, std::vector<double>& unprocessed) {
  SetSampleRate(rate);
  unprocessed_.swap(unprocessed);
  fade_.SetRate(rate, IsBypassed());
  OnReset();
}

void IHostCore::StartWithFirstPreset() {
  OnHostKnown();
  std::lock_guard lock(ParameterLock());
  RecallPreset(0);
  // Defaults are the values after preset 0 is recalled. Each is pushed before
  // DefaultNormalized(index) looks it up.
  defaults_.clear();
  for (std::int32_t index = 0; index < ParameterCount(); ++index) {
    defaults_.push_back(Parameter(index)->Value());
    if (IEditorSurface* surface = EditorSurface()) surface->SetParameterDefault(index, DefaultNormalized(index));
  }
}

double IHostCore::DefaultValue(int index) const {
  const IParam* param = Parameter(index);
  if (param == nullptr) return 0.0;
  const auto at = static_cast<std::size_t>(index);
  // Until the defaults are recorded, the current value stands in.
  return at < defaults_.size() ? defaults_[at] : param->Value();
}

double IHostCore::DefaultNormalized(int index) const {
  const IParam* param = Parameter(index);
  return param != nullptr ? param->NormalizeValue(DefaultValue(index)) : 0.0;
}

void IHostCore::SetActive(bool active) {
  std::lock_guard lock(ParameterLock());
  OnActiveChange(active);
  // Stored after the hook with release order, so a thread that reads it with acquire also sees
  // what the hook did.
  active_.store(active, std::memory_order_release);
}

void IHostCore::Reset() {
  std::lock_guard lock(ParameterLock());
  fade_.Settle(IsBypassed());
  OnReset();
}

void IHostCore::ApplyHostNormalized(int index, double normalized) {
  IParam* param = Parameter(index);
  if (param == nullptr || !std::isfinite(normalized)) return;
  // Normalized values are defined on [0, 1]; a host value outside it would
  // set a parameter far beyond its range (a Color of -1e303 drives the output
  // to ~1e279), so it is taken as the nearest end.
  param->AssignNormalized(std::clamp(normalized, 0.0, 1.0));
  ShowOnEditor(index, *param);
  OnParameterChange(index);
}

void IHostCore::ApplyHostPlain(int index, double plain) {
  IParam* param = Parameter(index);
  if (param == nullptr || !std::isfinite(plain)) return;
  // Kinds other than continuous lose the fraction before clamping: 2.9 becomes 2.
  param->SetClamped(param->Kind() == KindContinuous ? plain : std::trunc(plain));
  ShowOnEditor(index, *param);
  OnParameterChange(index);
}

// Reads the value back from the parameter, so the editor shows what was stored, not what the host
// sent.
void IHostCore::ShowOnEditor(int index, const IParam& param) {
  if (IEditorSurface* surface = EditorSurface()) surface->ShowParameterValue(index, param.Value(), false);
}

}  // namespace tamblor
