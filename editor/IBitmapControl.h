#pragma once

#include "editor/BitmapRef.h"
#include "editor/IControl.h"

namespace tamblor {

// A picture, possibly one frame of a film strip chosen by the value; the
// editor's background is one.
class IBitmapControl : public IControl {
 public:
  IBitmapControl(IEffectBase* plugin, Rect rect, int paramIndex, const BitmapRef& strip, BlendMode blend);
  bool Render(IGraphics& surface) override;
  const BitmapRef& Strip() const { return strip_; }

 private:
  BitmapRef strip_;
};

}  // namespace tamblor
