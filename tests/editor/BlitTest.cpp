/*
 * Draws small images onto each other and checks the resulting pixels, for an alpha blend and for a
 * copy that ignores source alpha. Pixels are 32-bit values with alpha in the top byte, then red,
 * green and blue. Mixed colours are compared with a floating-point reference within one step,
 * while fully opaque, fully transparent and full-weight results must be exact. The last test
 * covers clipping against both the target and the source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "editor/Blit.h"

namespace tamblor {

namespace {

std::uint32_t Argb(int a, int r, int g, int b) {
  return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

int Channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Reference compositing in floating point: out = s·a + d·(1 − a).
void ExpectMixed(std::uint32_t out, std::uint32_t src, std::uint32_t dst, double coverage) {
  // Covers blue, green and red; alpha follows a different rule and is checked by the callers that
  // need it.
  for (int shift : {0, 8, 16}) {
    const double want = Channel(src, shift) * coverage + Channel(dst, shift) * (1 - coverage);
    EXPECT_NEAR(Channel(out, shift), want, 1.0) << "shift " << shift;
  }
}

TEST(BlitTest, AlphaBlendUsesSourceAlphaTimesWeight) {
  const std::uint32_t dst = Argb(255, 10, 100, 200), src = Argb(128, 250, 0, 40);
  // Coverage is source alpha times weight: 128 / 255 at weight 0.5 gives 64 / 255. At full weight
  // red becomes 250 * 0.502 + 10 * 0.498, about 130.5.
  struct Case {
    float weight;
    double coverage;
  };
  for (const Case c : {Case{1.0f, 128 / 255.0}, {0.5f, 64 / 255.0}, {0.25f, 32 / 255.0}, {0.0f, 0.0}}) {
    SCOPED_TRACE(c.weight);
    Image back(2, 2, dst), source(1, 1, src);
    BlendImage(back, 1, 1, source, 0, 0, 1, 1, c.weight);
    ExpectMixed(back.Pixel(1, 1), src, dst, c.coverage);
    // The target stays opaque although the source is half transparent.
    EXPECT_EQ(back.Pixel(1, 1) >> 24, 255u);
    EXPECT_EQ(back.Pixel(0, 0), dst);
  }
}

TEST(BlitTest, OpaqueAndTransparentSourcePixelsAreExact) {
  Image back(2, 1, Argb(255, 1, 2, 3));
  Image source(2, 1);
  source.SetPixel(0, 0, Argb(255, 200, 100, 50));
  source.SetPixel(1, 0, Argb(0, 200, 100, 50));
  BlendImage(back, 0, 0, source, 0, 0, 2, 1, 1.0f);
  EXPECT_EQ(back.Pixel(0, 0), Argb(255, 200, 100, 50));
  EXPECT_EQ(back.Pixel(1, 0), Argb(255, 1, 2, 3));
}

TEST(BlitTest, PlainCopyIgnoresAlphaAndMixesAtWeight) {
  // Source alpha 0 would make a blend leave the target black, so the colours arriving below show
  // that alpha plays no part in the copy.
  const std::uint32_t dst = Argb(255, 0, 0, 0), src = Argb(0, 200, 100, 50);
  Image back(1, 1, dst), source(1, 1, src);
  CopyImage(back, 0, 0, source, 0, 0, 1, 1, 1.0f);
  EXPECT_EQ(back.Pixel(0, 0), Argb(255, 200, 100, 50));
  Image faded(1, 1, dst);
  CopyImage(faded, 0, 0, source, 0, 0, 1, 1, 0.25f);
  ExpectMixed(faded.Pixel(0, 0), src, dst, 0.25);
}

TEST(BlitTest, CopiesTheSourceRectangleAndClipsAtBothImages) {
  Image source(4, 4);
  // Each pixel stores its own coordinates in red and green, so a copied pixel tells where it came
  // from.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.SetPixel(x, y, Argb(255, x, y, 7));
  Image back(3, 3, Argb(255, 99, 99, 99));
  // Source rect (1, 1)-(4, 4) placed at (-1, 1): its first column and its last row fall outside.
  CopyImage(back, -1, 1, source, 1, 1, 3, 3, 1.0f);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Source column 1 lands at x = -1 and is cut, so target x shows source column x + 2, for x =
      // 0 and 1. Rows keep their number, and source row 3 falls below the target.
      const bool inside = y >= 1 && x <= 1;
      EXPECT_EQ(back.Pixel(x, y), inside ? Argb(255, x + 2, y, 7) : Argb(255, 99, 99, 99)) << x << "," << y;
    }
  }
  // A source rectangle reaching past the source image copies only what exists.
  Image wide(6, 1, Argb(255, 0, 0, 0));
  // Columns 2 to 5 are requested but the source ends at 3, so two pixels are written and the third
  // keeps its black.
  CopyImage(wide, 0, 0, source, 2, 0, 4, 1, 1.0f);
  EXPECT_EQ(wide.Pixel(1, 0), Argb(255, 3, 0, 7));
  EXPECT_EQ(wide.Pixel(2, 0), Argb(255, 0, 0, 0));
}

}  // namespace

}  // namespace tamblor
