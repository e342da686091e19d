#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/Image.h"

// What a font is asked for; mirrors the native font request of the editor.
struct FontRequest {
  int height = 12;       // cell height in pixels (ascent plus descent)
  int weight = 400;      // 700 and above draws the face as it is; lighter thins it
  bool italic = false;   // slanted outlines
  int orientation = 0;   // text angle in degrees, counter-clockwise
  bool antialiased = true;
};

// A face rasterized once at one size: every 8-bit character (read as
// Latin-1) is rendered at creation, so drawing and measuring only read
// immutable data and a font may be shared between threads.
class Font {
 public:
  // Null when the face data cannot be read or the request makes no sense.
  static std::unique_ptr<Font> Create(const unsigned char* faceData, std::size_t faceSize, const FontRequest& request);

  struct Extent {
    int width = 0;
    int height = 0;
  };
  // Advance width of the text and the font's line height.
  Extent Measure(std::string_view text) const;

  // Draws the text with its cell's top-left corner at (x, y). Coverage is
  // multiplied by the alpha of `argb` when useAlpha is set, else the colour
  // counts as opaque. Nothing is clipped except at the image border.
  void Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const;

 private:
  struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0;  // bitmap placement relative to the pen
    long advanceX = 0, advanceY = 0;             // 26.6 fixed point, y up
    std::vector<std::uint8_t> coverage;           // rows × width
  };

  Font() = default;
  void DrawGlyph(Image& target, const Glyph& glyph, int penX, int penY, std::uint32_t argb, std::uint32_t alpha) const;

  std::array<Glyph, 256> glyphs_;
  int ascent_ = 0;      // pixels from the cell top to the baseline
  int lineHeight_ = 0;  // pixels
  double angle_ = 0.0;  // radians
};
