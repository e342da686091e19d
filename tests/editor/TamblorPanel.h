// What the tests of the editor windows expect of the effect's panel: where
// the knobs stand and the picture the headless surface paints for a set of
// values, which a window must show pixel for pixel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/HeadlessGraphics.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"
#include "effect/editor/TamblorEditor.h"

namespace tamblor::panel {

// One knob per parameter in identifier order (Max reduction left of Makeup
// Gain) on a pitch of 103 pixels from x = 27, 78 pixels wide; the knob images
// in rows 40..118, the value texts of the text knobs in rows 119..139.
inline constexpr int kKnobLeft = 27, kKnobPitch = 103, kKnobWidth = 78;
inline constexpr int kImageTop = 40, kImageBottom = 118, kTextTop = 119, kTextBottom = 139;
inline constexpr int kTextKnobs[] = {kPower, kAttack, kRelease, kThreshold, kSlope, kMaxReduction, kMakeupGain};
// The knobs whose value text shows only while the pointer is over them or they are dragged.
inline constexpr int kPointedTextKnobs[] = {kSoftness, kColor, kQuality, kDryWet};

struct Point {
  int x, y;
};

constexpr int KnobLeft(int param) { return kKnobLeft + kKnobPitch * param; }
constexpr Point CentreOf(int param) { return {KnobLeft(param) + kKnobWidth / 2, (kImageTop + kImageBottom) / 2}; }
constexpr Point TextOf(int param) { return {KnobLeft(param) + kKnobWidth / 2, (kTextTop + kTextBottom) / 2}; }
inline constexpr Point kGapBetweenKnobs{110, 80};

using Picture = std::vector<std::uint32_t>;  // 0x00RRGGBB, row by row
// The index of pixel (x, y) in a picture of the editor.
constexpr std::size_t At(int x, int y) { return std::size_t(y) * kTamblorEditorWidth + std::size_t(x); }
using Values = std::array<double, kTamblorParameterCount>;

// The editor as the effect's own layout paints it without a window, for
// these normalized values, with the pointer resting where given (in the
// picture's pixels) and the meter showing that steady reduction in dB, drawn
// at the scale factor given.
inline Picture ReferencePicture(const Values& values, std::optional<Point> pointer = std::nullopt,
                                double reductionDecibels = 0.0, double scale = 1.0) {
  Tamblor effect{nullptr};
  for (int i = 0; i < kTamblorParameterCount; ++i) effect.Parameter(i)->AssignNormalized(values[std::size_t(i)]);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);  // the knobs take the parameters' values
  effect.ReductionMeter().PublishReduction(reductionDecibels);
  surface.SetScale(scale);
  surface.MarkAllDirty();
  if (pointer) surface.HandleMouseOver(pointer->x, pointer->y, MouseModifiers{});
  surface.Tick();
  const Image& painted = *surface.BackBuffer();
  Picture picture;
  for (int y = 0; y < painted.Height(); ++y)
    for (int x = 0; x < painted.Width(); ++x) picture.push_back(painted.Pixel(x, y) & 0x00FFFFFFu);
  return picture;
}

// The normalized value a knob takes when the headless editor at these values
// and at factor 1 drags it from its centre by dy pixels (down is positive).
inline double ValueAfterDragAtOne(const Values& values, int param, int dy) {
  Tamblor effect{nullptr};
  for (int i = 0; i < kTamblorParameterCount; ++i) effect.Parameter(i)->AssignNormalized(values[std::size_t(i)]);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  const Point knob = CentreOf(param);
  const MouseModifiers left{true, false, false, false, false};
  surface.HandleButtonDown(knob.x, knob.y, left);
  surface.HandleDrag(knob.x, knob.y + dy, left);
  surface.HandleButtonUp(knob.x, knob.y + dy, left);
  return effect.Parameter(param)->CurrentNormalized();
}

}  // namespace tamblor::panel
