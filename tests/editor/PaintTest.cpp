/*
 * Compares the pixels a headless surface paints with values worked out independently from the
 * embedded images. The fixture has already painted once when a test body starts, so a test either
 * reads the back buffer at once or changes a control and calls Tick to repaint. Expected colours
 * come from decoding the images again and blending strip frame over background in floating point.
 * The last test builds a bare surface to cover missing images and an empty control list.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "EditorFixture.h"
#include "editor/FrameSelection.h"
#include "editor/PngDecoder.h"

namespace tamblor {

namespace {

int Channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Source over an opaque destination, in floating point.
void ExpectComposited(std::uint32_t painted, std::uint32_t over, std::uint32_t under) {
  // The alpha of the upper pixel weighs both colours, which holds for an opaque lower pixel. The
  // tolerance of 1.0 leaves one 8-bit step for the painter's rounding.
  const double a = (over >> 24) / 255.0;
  for (int shift : {0, 8, 16})
    ASSERT_NEAR(Channel(painted, shift), Channel(over, shift) * a + Channel(under, shift) * (1 - a), 1.0);
}

class PaintTest : public testing::Test, protected EditorFixture {
 protected:
  std::unique_ptr<Image> Decoded(int id) {
    const auto bytes = EmbeddedPng(id);
    return DecodePng(bytes.data(), bytes.size());
  }
};

TEST_F(PaintTest, KnobPixelsAreTheStripFrameOverTheBackground) {
  const auto background = Decoded(kMetalPngId);
  const auto strip = Decoded(kUniSmallPngId);
  const Image& painted = *surface->BackBuffer();
  // Both knobs were built from the same strip, so slope's strip serves to find the frame of either
  // one.
  for (IKnobControl* knob : {static_cast<IKnobControl*>(slope), static_cast<IKnobControl*>(power)}) {
    // Just the 78 by 78 image is compared. Power's own rect reaches down to row 139 and includes
    // text, which the strip cannot predict.
    const Rect image{knob->GetRect().L, 40, knob->GetRect().L + 78, 118};
    const FrameOffset frame = SelectFrame(slope->Strip(), knob->Value());
    for (int y = image.T; y < image.B; ++y)
      for (int x = image.L; x < image.R; ++x)
        ExpectComposited(painted.Pixel(x, y), strip->Pixel(x - image.L, y - image.T + frame.srcY),
                         background->Pixel(x, y));
  }
  // Away from the knobs and texts the panel is the background, unchanged.
  for (int x = 0; x < 1158; x += 7) EXPECT_EQ(painted.Pixel(x, 20), background->Pixel(x, 20) | 0xFF000000u);
}

TEST_F(PaintTest, RepaintDrawsOnlyInsideTheDirtyKnob) {
  // This must be a copy, because the back buffer is repainted in place by the Tick below.
  const Image before = *surface->BackBuffer();
  surface->ShowParameterValue(1, 1.0, true);
  EXPECT_EQ(surface->Tick(), slope->GetRect());
  const Image& after = *surface->BackBuffer();
  bool changedInside = false;
  for (int y = 0; y < 155; ++y) {
    for (int x = 0; x < 1158; ++x) {
      if (slope->GetRect().Contains(x, y))
        changedInside |= after.Pixel(x, y) != before.Pixel(x, y);
      else
        ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    }
  }
  // Without this check a Tick that painted nothing would pass the loop as well.
  EXPECT_TRUE(changedInside);
  EXPECT_EQ(surface->presented.back(), slope->GetRect());
}

TEST_F(PaintTest, ValueTextIsDrawnWhiteInTheTextArea) {
  EXPECT_EQ(power->DisplayText(), "10.0 ms");
  const Image& painted = *surface->BackBuffer();
  int white = 0;
  // Partly covered glyph edges blend with the panel and are not counted, so the threshold asks for
  // just a few solid pixels.
  for (int y = 119; y < 139; ++y)
    for (int x = 27; x < 105; ++x) white += painted.Pixel(x, y) == 0xFFFFFFFFu;
  EXPECT_GT(white, 20);
}

TEST_F(PaintTest, GreyedKnobIsFadedAndNotHit) {
  slope->SetGreyed(true);
  surface->Tick();
  // Index 0 is the background, which takes the hit in place of the greyed knob.
  EXPECT_EQ(surface->ControlAt(160, 80, false), 0);
  const auto background = Decoded(kMetalPngId);
  const auto strip = Decoded(kUniSmallPngId);
  const FrameOffset frame = SelectFrame(slope->Strip(), slope->Value());
  const std::uint32_t over = strip->Pixel(39, 39 + frame.srcY);  // opaque knob centre
  const std::uint32_t faded = surface->BackBuffer()->Pixel(130 + 39, 40 + 39);
  // The strip pixel is opaque, so its weight is the greyed opacity alone: a quarter knob, three
  // quarters panel.
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(Channel(faded, shift), 0.25 * Channel(over, shift) + 0.75 * Channel(background->Pixel(169, 79), shift),
                1.5);
}

TEST(SurfaceTest, ControlsWithoutImagesOrAnyControlsPaintNothing) {
  RecordingEffect effect;
  // Declared after the effect it points to, so it is destroyed first.
  HeadlessGraphics empty(&effect, 100, 50, 25);
  empty.PrepareBuffers();
  EXPECT_TRUE(empty.PaintArea(Rect{0, 0, 100, 50}));
  EXPECT_TRUE(empty.presented.empty());
  // An image resource that does not exist: a ref of size 0 that draws nothing.
  const BitmapRef missing = empty.LoadStrip(999, "missing.png", 0);
  EXPECT_EQ(missing.image, nullptr);
  // A frame count of 0 was asked for and comes back as 1.
  EXPECT_EQ(missing.frameCount, 1);
  // The background still becomes control 0 without an image, but its rect is empty and the buffer
  // stays opaque black.
  empty.SetBackground(999, "missing.png");
  EXPECT_TRUE(empty.Control(0)->GetRect().Empty());
  EXPECT_TRUE(empty.PaintArea(Rect{0, 0, 100, 50}));
  EXPECT_EQ(empty.BackBuffer()->Pixel(10, 10), 0xFF000000u);
}

}  // namespace

}  // namespace tamblor
