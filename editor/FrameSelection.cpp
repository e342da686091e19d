/*
 * Turns a normalized value into the pixel offset of one strip frame.
 */
#include "editor/FrameSelection.h"

#include <cmath>

namespace tamblor {

FrameOffset SelectFrame(const BitmapRef& strip, double value) {
  const int frames = strip.frameCount;
  // With 4 frames and value 0.5, position is 1 + trunc(2.0) = 3; a horizontal strip 400 wide then
  // starts at 200.
  double position = 1.0 + std::trunc((frames - 1) * value + 0.5);
  if (!(position >= 1.0)) position = 1.0;  // also catches NaN
  if (position > frames) position = frames;
  const int i = int(position);
  FrameOffset offset;
  if (frames > 1 && i > 1) {
    if (strip.framesHorizontal)
      offset.srcX = int(std::trunc(double(strip.width) * (i - 1) / frames + 0.5));
    else
      offset.srcY = int(std::trunc(double(strip.height) * (i - 1) / frames + 0.5));
  }
  return offset;
}

}  // namespace tamblor
