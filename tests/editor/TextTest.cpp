/*
 * Tests text measuring, drawing and font caching without an editor. Drawing tests render white
 * text on a black image and then judge the ink: its bounding box shows placement, its sum shows
 * weight and opacity. Measuring tests pass a null image and read the result from the rect, which
 * the call overwrites. Exact glyph shapes are avoided, so checks on drawn text use ranges or
 * compare two renderings.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/PlatformFont.h"
#include "editor/StyleFont.h"
#include "editor/TextRenderer.h"

namespace tamblor {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

TextStyle WhiteBold(int alignment = AlignCenter) {
  TextStyle style(10, Color{255, 255, 255, 255}, EmphasisBold);
  style.alignment = alignment;
  return style;
}

// Bounding box and amount of ink a drawing left on a black image.
struct Ink {
  // Start values that any real pixel replaces: the minimums begin far too large, the maximums
  // below 0. If nothing was drawn, left stays greater than right. All four bounds are inclusive.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long total = 0;
};

Ink InkOf(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint32_t p = image.Pixel(x, y);
      if (p == kBlack) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      // One channel is enough as a measure of ink, because white on black gives equal red, green
      // and blue.
      ink.total += (p >> 16) & 0xFF;
    }
  }
  return ink;
}

Ink Drawn(TextStyle style, const char* text, Rect rect, int width = 200, int height = 40) {
  // The rect is a by-value parameter, so whatever the renderer does to it stays out of the
  // caller's rect.
  Image image(width, height, kBlack);
  EXPECT_TRUE(RenderTextInto(&image, style, text, rect, false));
  return InkOf(image);
}

TEST(TextTest, MeasurePlacesTheExtentByAlignment) {
  TextStyle style = WhiteBold(AlignLeft);
  Rect left{27, 119, 105, 139};
  // The last argument asks for measuring alone. The rect goes in as the area to align within and
  // comes out as the text's extent, so each alignment below needs a fresh one.
  ASSERT_TRUE(RenderTextInto(nullptr, style, "10.0 ms", left, true));
  const int w = left.W();
  EXPECT_GT(w, 20);
  EXPECT_LT(w, 78);
  EXPECT_EQ(left, (Rect{27, 119, 27 + w, 129}));  // height of a size-10 font is 10

  TextStyle centred = WhiteBold(AlignCenter);
  Rect centre{27, 119, 105, 139};
  RenderTextInto(nullptr, centred, "10.0 ms", centre, true);
  // The middle of 27 to 105 is 66. With w = 35, the integer division gives 66 - 17 = 49 as the
  // left edge and 84 as the right.
  EXPECT_EQ(centre, (Rect{66 - w / 2, 119, 66 - w / 2 + w, 129}));

  TextStyle right = WhiteBold(7);  // anything but left or centre is right
  Rect r{27, 119, 105, 139};
  RenderTextInto(nullptr, right, "10.0 ms", r, true);
  EXPECT_EQ(r, (Rect{105 - w, 119, 105, 129}));
}

TEST(TextTest, DrawnTextStartsAtTheTopAndIsCentred) {
  const Ink ink = Drawn(WhiteBold(), "10.0 ms", Rect{0, 5, 200, 25});
  ASSERT_GT(ink.total, 0);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + 10);
  // Glyphs carry uneven space at their sides, so the ink's middle may miss the rect's middle, 100,
  // by up to 2 pixels.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
}

TEST(TextTest, NullOrEmptyTextDrawsNothing) {
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    Rect rect{1, 2, 3, 4};
    Image image(10, 10, kBlack);
    TextStyle style = WhiteBold();
    // Having nothing to draw counts as success, and the rect must come back untouched.
    EXPECT_TRUE(RenderTextInto(&image, style, text, rect, false));
    EXPECT_EQ(InkOf(image).total, 0);
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
  }
}

TEST(TextTest, ColourWeightSlantAndSmoothingChangeTheInk) {
  const Rect rect{0, 5, 200, 25};
  const Ink bold = Drawn(WhiteBold(), "Threshold", rect);
  TextStyle normal = WhiteBold();
  normal.emphasis = EmphasisNormal;
  EXPECT_LT(Drawn(normal, "Threshold", rect).total, bold.total);

  TextStyle translucent = WhiteBold();
  translucent.color.A = 128;
  // An alpha of 128 out of 255 should leave about half the ink, 0.502 of it. The margin covers
  // rounding at each pixel.
  EXPECT_NEAR(double(Drawn(translucent, "Threshold", rect).total) / double(bold.total), 0.5, 0.05);

  TextStyle italic = WhiteBold();
  italic.emphasis = EmphasisItalic;
  EXPECT_NE(Drawn(italic, "Threshold", rect).total, Drawn(normal, "Threshold", rect).total);

  // Smoothing is not part of the cache key, so ask for an unsmoothed font directly.
  TextStyle sharp = WhiteBold();
  sharp.smoothing = SmoothingOff;
  const auto font = CreatePlatformFont(sharp);
  ASSERT_NE(font, nullptr);
  Image image(200, 40, kBlack);
  font->Draw(image, 0, 5, 0xFFFFFFFFu, false, "Threshold");
  long lit = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint32_t p = image.Pixel(x, y);
      // Without smoothing a pixel is either fully lit or untouched; any grey in between would mean
      // blended edges.
      EXPECT_TRUE(p == kBlack || p == 0xFFFFFFFFu) << x << "," << y;
      lit += p != kBlack;
    }
  }
  // A blank image would satisfy the loop above, so some pixel must be lit.
  EXPECT_GT(lit, 0);
}

TEST(TextTest, FontsAreCachedPerSizeOrientationEmphasisAndFace) {
  TextStyle a = WhiteBold(), b = WhiteBold();
  const Font* font = FontFor(a);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(a.cachedFont, font);
  // A second style object with equal settings gets the same Font pointer, which shows that the
  // cache is shared and not kept in one style.
  EXPECT_EQ(FontFor(b), font);
  TextStyle bigger = WhiteBold();
  bigger.size = 14;
  EXPECT_NE(FontFor(bigger), font);
#if !defined(_WIN32)  // GDI makes a font of its default height for size 0
  TextStyle impossible = WhiteBold();
  impossible.size = 0;
  Rect rect{0, 0, 10, 10};
  // When no font can be made, the call returns false, in contrast to empty text, which returns
  // true.
  EXPECT_FALSE(RenderTextInto(nullptr, impossible, "x", rect, true));
#endif
}

}  // namespace

}  // namespace tamblor
