// The stored state as the formats carry it, for IHostCore.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "framework/IHostCore.h"
#include "framework/StateLayout.h"

namespace tamblor {

bool IHostCore::SaveHostState(StateChunk& chunk) {
  if (!chunk.Reserve(chunk.Size() + std::int64_t{StateSize(ParameterCount())})) return false;
  std::lock_guard lock(ParameterLock());
  return WriteState(chunk) && chunk.AppendInt32(IsBypassed() ? 1 : 0) >= 0;
}

bool IHostCore::LoadHostState(const DeliveredState& state, StateLoadPolicy policy) {
  const std::int32_t size = StateSize(ParameterCount()) - kStateFlagSize;
  if (size <= 0) return false;
  const bool whole = state.values != nullptr && state.valueBytes >= size && state.hasFlag;
  if (policy == StateLoadPolicy::WholeOrNothing && !whole) return false;
  StateChunk chunk;
  if (!chunk.Reserve(size)) return false;
  std::lock_guard lock(ParameterLock());
  // Values the stream did not deliver whole keep the value they have now.
  WriteState(chunk);
  const std::int32_t usable =
      state.values != nullptr ? std::clamp(state.valueBytes, 0, std::min(size, chunk.Size())) : 0;
  const auto wholeValues = static_cast<std::size_t>(usable - usable % kStateValueSize);
  if (wholeValues > 0) std::memcpy(chunk.Bytes(), state.values, wholeValues);
  ReadState(chunk, 0);
  // Without the flag the bypass stays as it is; the values read apply all the same.
  if (state.hasFlag) SetBypassed(state.bypassFlag != 0);
  RefreshEditorValues();
  return state.hasFlag;
}

}  // namespace tamblor
