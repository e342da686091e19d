#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/Font.h"

namespace tamblor {

// What a font is asked for; mirrors the native font request of the editor.
struct FontRequest {
  int height = 12;      // cell height in pixels (ascent plus descent)
  int weight = 400;     // 700 and above draws the face as it is; lighter thins it
  bool italic = false;  // slanted outlines
  int orientation = 0;  // text angle in degrees, counter-clockwise
  bool antialiased = true;
};

// A face rasterized with FreeType once at one size: every 8-bit character
// (read as Latin-1) is rendered at creation, so drawing and measuring only
// read immutable data.
class FaceFont final : public Font {
 public:
  // Null when the face data cannot be read or the request makes no sense.
  static std::unique_ptr<FaceFont> Create(const unsigned char* faceData, std::size_t faceSize,
                                          const FontRequest& request);

  Extent Measure(std::string_view text) const override;
  void Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const override;

 private:
  struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0;  // bitmap placement relative to the pen
    long advanceX = 0, advanceY = 0;             // 26.6 fixed point, y up
    std::vector<std::uint8_t> coverage;          // rows × width
  };

  FaceFont() = default;
  void DrawGlyph(Image& target, const Glyph& glyph, int penX, int penY, std::uint32_t argb, std::uint32_t alpha) const;

  std::array<Glyph, 256> glyphs_;
  int ascent_ = 0;      // pixels from the cell top to the baseline
  int lineHeight_ = 0;  // pixels
  double angle_ = 0.0;  // radians
};

}  // namespace tamblor
