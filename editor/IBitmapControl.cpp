/*
 * Draws a control by converting its current value to a frame offset and blitting that part of the
 * strip with the control's own blend.
 */
#include "editor/IBitmapControl.h"

#include "editor/FrameSelection.h"
#include "editor/IGraphics.h"

namespace tamblor {

IBitmapControl::IBitmapControl(IEffectBase* plugin, Rect rect, int paramIndex, const BitmapRef& strip, BlendMode blend)
    : IControl(plugin, rect, paramIndex, blend), strip_(strip) {}

bool IBitmapControl::Render(IGraphics& surface) {
  const FrameOffset frame = SelectFrame(strip_, value_);
  return surface.BlitBitmap(strip_, rect_, frame.srcX, frame.srcY, &blend_);
}

}  // namespace tamblor
