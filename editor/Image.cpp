/*
 * Builds a filled pixel buffer; negative edges become 0 before pixels_ is sized from them, so
 * width_ and height_ must stay declared ahead of it.
 */
#include "editor/Image.h"

#include <algorithm>

namespace tamblor {

Image::Image(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill) {}

}  // namespace tamblor
