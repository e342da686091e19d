#pragma once

#include "editor/Image.h"

namespace tamblor {

// Writes the image as an 8-bit RGBA PNG file; false when it cannot.
bool WritePng(const Image& image, const char* path);

}  // namespace tamblor
