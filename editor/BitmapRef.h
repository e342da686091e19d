#pragma once

#include <string>

#include "editor/Image.h"

namespace tamblor {

// A decoded image as a control uses it: possibly a film strip of frameCount
// equal frames. The image belongs to the BitmapCache; refs are plain values.
struct BitmapRef {
  const Image* image = nullptr;
  int width = 0;   // of the whole image
  int height = 0;  // of the whole image
  int frameCount = 1;
  bool framesHorizontal = false;  // false: frames stacked top to bottom
  int resourceId = 0;             // where the surface finds the image's scaled copies
  std::string name{};             // the image's file name, as LoadStrip was given it
};

}  // namespace tamblor
