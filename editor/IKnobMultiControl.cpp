/*
 * Draws a knob by picking the strip frame for value_ and blitting it at rect_. The rect takes its
 * height from one frame: a strip 1200 high with 30 frames gives a height of 40, so frameCount must
 * not be zero.
 */
#include "editor/IKnobMultiControl.h"

#include "editor/FrameSelection.h"
#include "editor/IGraphics.h"

namespace tamblor {

IKnobMultiControl::IKnobMultiControl(IEffectBase* plugin, int x, int y, int paramIndex, const BitmapRef& strip,
                                     int direction, double gearing)
    : IKnobControl(plugin, Rect{x, y, x + strip.width, y + strip.height / strip.frameCount}, paramIndex, direction,
                   gearing),
      strip_(strip) {}

bool IKnobMultiControl::Render(IGraphics& surface) {
  const FrameOffset frame = SelectFrame(strip_, value_);
  return surface.BlitBitmap(strip_, rect_, frame.srcX, frame.srcY, &blend_);
}

}  // namespace tamblor
