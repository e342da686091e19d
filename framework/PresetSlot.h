#pragma once

#include "framework/FixedText.h"
#include "framework/StateChunk.h"

namespace tamblor {

inline constexpr std::size_t kPresetNameSize = 256;

// A named preset holding one parameter block.
struct PresetSlot {
  bool filled = false;
  FixedText<kPresetNameSize> name{"empty"};
  StateChunk values;
};

}  // namespace tamblor
