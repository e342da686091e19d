/*
 * Composites rectangles of packed ARGB pixels in software. BlendImage and CopyImage turn their
 * weight into a coverage, then ForEachPixel cuts both rectangles down through Clip and runs the
 * pixel operation row by row. FillArea does its own clipping and shares the same Mix.
 */
#include "editor/Blit.h"

#include <algorithm>
#include <cstdint>

namespace tamblor {

namespace {

// x / 255 rounded, exact for 0 <= x <= 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Weight in [0, 1] as a coverage factor in [0, 256].
std::uint32_t WeightScale(float weight) {
  // Written as a negation so that NaN also ends up as 0.
  if (!(weight > 0.0f)) return 0;
  if (weight >= 1.0f) return 256;
  return std::uint32_t(weight * 256.0f + 0.5f);
}

// Branch-free so that the blit loops vectorize; exact at a = 0 and a = 255.
inline std::uint32_t Mix(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  const std::uint32_t inv = 255 - a;
  // Over an opaque destination this is a + (255 - a) = 255, so an opaque buffer stays opaque.
  const std::uint32_t alpha = a + Div255((dst >> 24) * inv);
  const std::uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * inv);
  const std::uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * inv);
  const std::uint32_t b = Div255((src & 0xFF) * a + (dst & 0xFF) * inv);
  return alpha << 24 | r << 16 | g << 8 | b;
}

}  // namespace

std::uint32_t MixPixel(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  // A coverage above 255 would make `255 - a` wrap around in Mix.
  return Mix(src, dst, a > 255 ? 255 : a);
}

namespace {

struct Span {
  int dx, dy, sx, sy, w, h;
};

// Clips both rectangles to their images; w or h end up <= 0 when nothing is left.
Span Clip(const Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h) {
  Span s{dx, dy, sx, sy, w, h};
  // One cut serves both rectangles so that they stay aligned: dx = -3, sx = 0, w = 10 becomes dx =
  // 0, sx = 3, w = 7.
  const int leftCut = std::max({0, -s.dx, -s.sx});
  const int topCut = std::max({0, -s.dy, -s.sy});
  s.dx += leftCut, s.sx += leftCut, s.w -= leftCut;
  s.dy += topCut, s.sy += topCut, s.h -= topCut;
  s.w = std::min({s.w, dst.Width() - s.dx, src.Width() - s.sx});
  s.h = std::min({s.h, dst.Height() - s.dy, src.Height() - s.sy});
  return s;
}

template <typename PixelOp>
void ForEachPixel(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, PixelOp op) {
  const Span s = Clip(dst, dx, dy, src, sx, sy, w, h);
  for (int y = 0; y < s.h; ++y) {
    const std::uint32_t* from = src.Row(s.sy + y) + s.sx;
    std::uint32_t* to = dst.Row(s.dy + y) + s.dx;
    for (int x = 0; x < s.w; ++x) to[x] = op(from[x], to[x]);
  }
}

}  // namespace

void BlendImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, float weight) {
  const std::uint32_t scale = WeightScale(weight);
  if (scale == 0) return;
  // At weight 1 the scale is 256 and source alpha 255 gives (255 * 256 + 128) >> 8 = 255, so full
  // coverage survives the rounding.
  ForEachPixel(dst, dx, dy, src, sx, sy, w, h,
               [scale](std::uint32_t s, std::uint32_t d) { return Mix(s, d, ((s >> 24) * scale + 128) >> 8); });
}

void CopyImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, float weight) {
  // Weight 0.5 gives scale 128 and a = (255 * 128 + 128) >> 8 = 128.
  const std::uint32_t a = (255 * WeightScale(weight) + 128) >> 8;
  if (a == 0) return;
  if (a == 255) {
    ForEachPixel(dst, dx, dy, src, sx, sy, w, h, [](std::uint32_t s, std::uint32_t) { return s | 0xFF000000u; });
    return;
  }
  ForEachPixel(dst, dx, dy, src, sx, sy, w, h, [a](std::uint32_t s, std::uint32_t d) { return Mix(s, d, a); });
}

void FillArea(Image& dst, int x, int y, int w, int h, std::uint32_t argb) {
  const int left = std::max(x, 0), top = std::max(y, 0);
  // An area wholly outside the image leaves right <= left or bottom <= top, and the loops do not
  // run.
  const int right = std::min(x + w, dst.Width()), bottom = std::min(y + h, dst.Height());
  const std::uint32_t a = argb >> 24;
  for (int row = top; row < bottom; ++row) {
    std::uint32_t* to = dst.Row(row);
    for (int column = left; column < right; ++column) to[column] = Mix(argb, to[column], a);
  }
}

}  // namespace tamblor
