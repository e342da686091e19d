#pragma once

#include <cstdint>
#include <string_view>

#include "editor/Image.h"

namespace tamblor {

// A text font at one size, weight, slant and angle, as the editor draws it.
// Drawing and measuring do not change the font, and a font may be used from
// several threads at once.
class Font {
 public:
  struct Extent {
    int width = 0;
    int height = 0;
  };

  virtual ~Font() = default;

  // Advance width of the text and the font's line height.
  virtual Extent Measure(std::string_view text) const = 0;

  // Draws the text with its cell's top-left corner at (x, y). Coverage is
  // multiplied by the alpha of `argb` when useAlpha is set, else the colour
  // counts as opaque. Nothing is clipped except at the image border.
  virtual void Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const = 0;
};

}  // namespace tamblor
