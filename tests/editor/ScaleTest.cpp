/*
 * Tests how the editor looks and reacts when its window is drawn larger than its 1158 by 155
 * layout. It starts with the arithmetic (the choice of a factor, the mapping of rectangles, the
 * resampling of image strips) and then drives a whole editor without a window. Those editor tests
 * set a scale, let a tick paint, and read the back buffer as a flat list of colours, which they
 * compare with the picture at 1, with the art, or with a reference picture. Pointer positions are
 * given in scaled pixels, while control rectangles stay in layout pixels and are scaled before
 * they are compared with the buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "editor/PngDecoder.h"
#include "editor/ResampleStrip.h"
#include "editor/ScaleFactor.h"
#include "effect/Tamblor.h"
#include "effect/editor/EmbeddedData.h"
#include "tests/editor/TamblorPanel.h"

namespace tamblor {

namespace {

const MouseModifiers kLeft{true, false, false, false, false};
// The factor 1 is left out because it is the baseline the scaled results are measured against.
constexpr double kFractions[] = {1.25, 1.5, 1.75, 2.0};

// Flattens the image row by row, so pixel (x, y) stands at y * width + x, and drops the alpha byte
// so that pictures compare by colour alone.
panel::Picture PictureOf(const Image& image) {
  panel::Picture picture;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) picture.push_back(image.Pixel(x, y) & 0x00FFFFFFu);
  return picture;
}

panel::Point Scaled(panel::Point p, double factor) { return {ScaledEdge(p.x, factor), ScaledEdge(p.y, factor)}; }

TEST(ScaleFactorTest, TheNearestSupportedFactorAndNothingElse) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double asked, given;
  };
  // An unsupported request goes to the closest factor: 1.33 is 0.08 from 1.25 but 0.17 from 1.5.
  // Finite values beyond the range end at its nearer end, so 3 gives 2 and -2 gives 1. Infinity is
  // not treated as a very large request: like NaN it gives 1.
  for (const Case c : {Case{1, 1},
                       {1.25, 1.25},
                       {1.5, 1.5},
                       {1.75, 1.75},
                       {2, 2},
                       {1.1, 1},
                       {1.2, 1.25},
                       {1.33, 1.25},
                       {1.4, 1.5},
                       {1.9, 2},
                       {3, 2},
                       {0.5, 1},
                       {0, 1},
                       {-2, 1},
                       {nan, 1},
                       {inf, 1}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(NearestScaleFactor(c.asked), c.given);
  }
}

// A repaint area in window pixels is turned into layout pixels and back. Rounding may make it
// larger but never smaller, or a strip of the window at its edge would stay unpainted.
TEST(ScaleFactorTest, LogicalCoverHoldsTheScaledPixels) {
  for (const double f : kFractions) {
    SCOPED_TRACE(f);
    for (const Rect physical : {Rect{1, 1, 2, 2}, Rect{33, 49, 131, 174}, Rect{0, 0, 7, 3}}) {
      const Rect cover = ScaledRect(LogicalCover(physical, f), f);
      EXPECT_LE(cover.L, physical.L);
      EXPECT_LE(cover.T, physical.T);
      EXPECT_GE(cover.R, physical.R);
      EXPECT_GE(cover.B, physical.B);
    }
  }
}

// Two frames, opaque red over opaque blue, each with a transparent green
// border column: scaled, no frame takes colour from its neighbour and
// transparent pixels give no green.
TEST(ResampleStripTest, FramesScaleAloneAndTransparentPixelsLendNoColour) {
  Image strip(4, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) strip.SetPixel(x, y, x == 3 ? 0x0000FF00u : (y < 4 ? 0xFFFF0000u : 0xFF0000FFu));
  for (const int size : {3, 5}) {  // down and up
    SCOPED_TRACE(size);
    const auto scaled = ResampleStrip(strip, 2, false, size, size);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->Width(), size);
    ASSERT_EQ(scaled->Height(), 2 * size);
    for (int y = 0; y < 2 * size; ++y) {
      // Column 0 is far from the transparent column, so its colour must be pure. Rows size - 1 and
      // size are the telling ones: they touch the border between the frames, where a filter
      // reading across it would mix red and blue.
      const std::uint32_t colour = (scaled->Pixel(0, y) & 0xFFFFFFu);
      EXPECT_EQ(colour, y < size ? 0xFF0000u : 0x0000FFu) << "row " << y;
      // The green has alpha 0, so it stays out of the result only if colours are weighted by their
      // alpha before they are averaged.
      for (int x = 0; x < size; ++x) EXPECT_EQ(scaled->Pixel(x, y) & 0x00FF00u, 0u) << x << ", " << y;
    }
    EXPECT_LT(scaled->Pixel(size - 1, 0) >> 24, 255u);  // the transparent column shows through
  }
  // A target without width or a source without pixels gives null, not an empty image.
  EXPECT_EQ(ResampleStrip(strip, 2, false, 0, 3), nullptr);
  EXPECT_EQ(ResampleStrip(Image(0, 0), 1, false, 3, 3), nullptr);
}

// Runs each test once per factor on a new effect. The surface is obtained from the effect, so the
// effect has to be declared, and thus constructed, first.
class ScaledEditorTest : public testing::TestWithParam<double> {
 protected:
  Tamblor effect{nullptr};
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);

  // Marks everything dirty first, so the picture is a full repaint and does not depend on which
  // controls had changed.
  panel::Picture Painted() {
    surface.MarkAllDirty();
    surface.Tick();
    return PictureOf(*surface.BackBuffer());
  }
};

TEST_P(ScaledEditorTest, TheWindowAndItsBufferGrowByTheFactor) {
  const double f = GetParam();
  surface.SetScale(f);
  EXPECT_EQ(surface.Scale(), f);
  EXPECT_EQ(surface.EditorWidth(), int(std::lround(1158 * f)));
  EXPECT_EQ(surface.EditorHeight(), int(std::lround(155 * f)));
  // The reported window size changes with SetScale itself, but the buffer is read only after a
  // tick has painted at the new size. At 1.25 the width is 1158 * 1.25 = 1447.5, rounded to 1448.
  surface.Tick();
  ASSERT_EQ(surface.BackBuffer()->Width(), surface.EditorWidth());
  ASSERT_EQ(surface.BackBuffer()->Height(), surface.EditorHeight());
  EXPECT_EQ(surface.Width(), 1158);  // the layout stays in the editor's own pixels
  EXPECT_EQ(surface.Control(0)->GetRect(), (Rect{0, 0, 1158, 155}));
}

// A drag of f times the pixels at factor f turns each knob as far as the
// drag at 1 does, and a press lands on the control drawn under it.
TEST_P(ScaledEditorTest, GesturesInScreenPixelsMoveTheKnobsAsAtOne) {
  const double f = GetParam();
  surface.SetScale(f);
  for (const int param : {kPower, kSoftness, kDryWet}) {
    SCOPED_TRACE(param);
    panel::Values values{};
    // Read again for each knob, because the drags before it have already changed the effect that
    // the expected value starts from.
    for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = effect.Parameter(i)->CurrentNormalized();
    const double expected = panel::ValueAfterDragAtOne(values, param, -40);
    const panel::Point scaled = Scaled(panel::CentreOf(param), f);
    surface.HandleButtonDown(scaled.x, scaled.y, kLeft);
    // 40 times each factor is a whole number (50, 60, 70, 80), so rounding adds nothing to the
    // travel and the values can be compared as equal doubles.
    surface.HandleDrag(scaled.x, scaled.y - ScaledEdge(40, f), kLeft);
    surface.HandleButtonUp(scaled.x, scaled.y - ScaledEdge(40, f), kLeft);
    EXPECT_DOUBLE_EQ(effect.Parameter(param)->CurrentNormalized(), expected);
  }
  const panel::Point text = Scaled(panel::TextOf(kPower), f);
  surface.HandleButtonDown(text.x, text.y, kLeft);
  ASSERT_TRUE(surface.textEntry.has_value());
  EXPECT_EQ(surface.textEntry->param, effect.Parameter(kPower));
}

TEST_P(ScaledEditorTest, ThePointedKnobShowsItsValueAtTheScreenPoint) {
  const double f = GetParam();
  surface.SetScale(f);
  // Has to be taken before the pointer moves, since the later picture is judged by its difference
  // from this one.
  const panel::Picture resting = Painted();
  const panel::Point centre = Scaled(panel::CentreOf(kColor), f);
  surface.HandleMouseOver(centre.x, centre.y, {});
  const panel::Picture pointed = Painted();
  const Rect text =
      ScaledRect(Rect{panel::KnobLeft(kColor), panel::kTextTop, panel::KnobLeft(kColor) + 78, panel::kTextBottom}, f);
  int changedInside = 0, changedOutside = 0;
  const int width = surface.EditorWidth();
  for (int y = 0; y < surface.EditorHeight(); ++y)
    for (int x = 0; x < width; ++x) {
      const bool changed = pointed[std::size_t(y * width + x)] != resting[std::size_t(y * width + x)];
      (text.Contains(x, y) ? changedInside : changedOutside) += changed;
    }
  // More than a few pixels must change for digits to have been drawn, and none may change outside
  // the scaled text area.
  EXPECT_GT(changedInside, 8);
  EXPECT_EQ(changedOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(Fractions, ScaledEditorTest, testing::ValuesIn(kFractions),
                         [](const testing::TestParamInfo<double>& info) {
                           // The factor becomes a whole percentage, as in Percent125, because a
                           // test name may not contain the point of 1.25.
                           return "Percent" + std::to_string(int(std::lround(info.param * 100)));
                         });

// Compares pictures of one editor at several factors within a single test, which the fixture with
// one factor per test can't do.
class DoubleSizeEditorTest : public testing::Test {
 protected:
  Tamblor effect{nullptr};
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);

  panel::Picture PaintedAt(double factor) {
    surface.SetScale(factor);
    surface.Tick();
    return PictureOf(*surface.BackBuffer());
  }
};

// The panel at 2× is the art drawn at 2× where no other control (knob,
// value text, meter) covers it, not the 1× picture enlarged.
TEST_F(DoubleSizeEditorTest, ThePanelIsTheArtDrawnAtTwiceTheSize) {
  const auto bytes = EmbeddedPng(kMetal2xPngId);
  const auto art = DecodePng(bytes.data(), bytes.size());
  ASSERT_NE(art, nullptr);
  ASSERT_EQ(art->Width(), 2316);
  ASSERT_EQ(art->Height(), 310);
  const panel::Picture atOne = PaintedAt(1.0), atTwo = PaintedAt(2.0);
  ASSERT_EQ(atTwo.size(), std::size_t(2316) * 310);
  // Starts at 1 because control 0 is the background itself, which covers the whole panel.
  const auto covered = [&](int x, int y) {
    for (int i = 1; i < surface.ControlCount(); ++i)
      if (ScaledRect(surface.Control(i)->GetRect(), 2.0).Contains(x, y)) return true;
    return false;
  };
  int differsFromEnlarged = 0;
  for (int y = 0; y < 310; ++y)
    for (int x = 0; x < 2316; ++x) {
      if (!covered(x, y)) {
        ASSERT_EQ(atTwo[std::size_t(y * 2316 + x)], art->Pixel(x, y) & 0xFFFFFFu) << x << ", " << y;
      }
      // Plain enlargement would repeat each pixel as a 2 by 2 block, so (x, y) is compared with (x
      // / 2, y / 2) at 1. At least a tenth of the 717960 pixels must differ, which shows that
      // finer art was used.
      differsFromEnlarged += atTwo[std::size_t(y * 2316 + x)] != atOne[std::size_t((y / 2) * 1158 + x / 2)];
    }
  EXPECT_GT(differsFromEnlarged, 2316 * 310 / 10);
}

// Text at 2× is set in a font twice the size: the ink of the Power value is
// about twice as wide and high as at 1×.
TEST_F(DoubleSizeEditorTest, TextIsSetAtTheScaledSize) {
  // The ink is the box around the pure white pixels in the text area; blended edge pixels don't
  // count.
  auto inkOf = [&](double factor) {
    const panel::Picture picture = PaintedAt(factor);
    const int width = surface.EditorWidth();
    const Rect area = ScaledRect(
        Rect{panel::KnobLeft(kPower), panel::kTextTop, panel::KnobLeft(kPower) + 78, panel::kTextBottom}, factor);
    Rect ink{};
    for (int y = area.T; y < area.B; ++y)
      for (int x = area.L; x < area.R; ++x)
        if (picture[std::size_t(y * width + x)] == 0xFFFFFFu) ink = ink.Union(Rect{x, y, x + 1, y + 1});
    return ink;
  };
  const Rect one = inkOf(1.0), two = inkOf(2.0);
  ASSERT_GT(one.W(), 10);
  // Boxes are whole pixels, so the ratio can't be exact: ink 11 wide at 1 passes at 20 to 24 wide.
  // The height gets more room because one line of digits is low and a single pixel weighs more.
  EXPECT_NEAR(double(two.W()) / one.W(), 2.0, 0.25);
  EXPECT_NEAR(double(two.H()) / one.H(), 2.0, 0.35);
}

// The gain-reduction meter scales with the panel: at 2× its lamps, lit for
// a steady −20 dB, end twice as far along its row as at 1×.
TEST_F(DoubleSizeEditorTest, TheMeterIsDrawnAtTheScale) {
  constexpr std::uint32_t kLitLamp = 0xFFC766u;
  // The middle row of the lamps in layout pixels: the meter's track runs from 10 to 26.
  constexpr int kLampRow = 18;
  panel::Values values{};
  for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = effect.Parameter(i)->CurrentNormalized();
  // Returns the column after the last lit lamp, or 0 if none is lit, which the assertion below
  // rules out before the ratios are judged.
  const auto litEnd = [&](double factor) {
    const panel::Picture picture = panel::ReferencePicture(values, std::nullopt, -20.0, factor);
    const int width = ScaledEdge(1158, factor), row = ScaledEdge(kLampRow, factor);
    int end = 0;
    for (int x = 0; x < width; ++x)
      if (picture[std::size_t(row * width + x)] == kLitLamp) end = x + 1;
    return end;
  };
  const int atOne = litEnd(1.0);
  ASSERT_GT(atOne, 0);
  EXPECT_NEAR(litEnd(2.0), 2 * atOne, 2);
  EXPECT_NEAR(litEnd(1.5), 1.5 * atOne, 2);
}

// Back at 1 the picture is the one from before the change, pixel for pixel.
TEST_F(DoubleSizeEditorTest, BackAtOneThePictureIsUnchanged) {
  const panel::Picture before = PaintedAt(1.0);
  // Goes up to 2 and part of the way down to 1.5, so anything kept from either size would show in
  // the last picture.
  PaintedAt(2.0);
  PaintedAt(1.5);
  surface.MarkAllDirty();
  EXPECT_EQ(PaintedAt(1.0), before);
  // Equality with the earlier picture alone would also hold if both were wrong in the same way, so
  // it is checked against the reference for the same eleven values too.
  EXPECT_EQ(before, panel::ReferencePicture(panel::Values{
                        effect.Parameter(0)->CurrentNormalized(), effect.Parameter(1)->CurrentNormalized(),
                        effect.Parameter(2)->CurrentNormalized(), effect.Parameter(3)->CurrentNormalized(),
                        effect.Parameter(4)->CurrentNormalized(), effect.Parameter(5)->CurrentNormalized(),
                        effect.Parameter(6)->CurrentNormalized(), effect.Parameter(7)->CurrentNormalized(),
                        effect.Parameter(8)->CurrentNormalized(), effect.Parameter(9)->CurrentNormalized(),
                        effect.Parameter(10)->CurrentNormalized()}));
}

}  // namespace

}  // namespace tamblor
