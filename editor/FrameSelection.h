#pragma once

#include "editor/BitmapRef.h"

namespace tamblor {

struct FrameOffset {
  int srcX = 0;
  int srcY = 0;
  bool operator==(const FrameOffset&) const = default;
};

// The source offset of the strip frame that shows a normalized value: frame
// k = v × (N − 1) with halves rounded up, limited to the strip, at
// trunc(extent × k / N + 0.5) along the strip's axis.
FrameOffset SelectFrame(const BitmapRef& strip, double value);

}  // namespace tamblor
