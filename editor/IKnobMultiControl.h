#pragma once

#include "editor/BitmapRef.h"
#include "editor/IKnobControl.h"

namespace tamblor {

// A knob drawn as the film-strip frame of its value.
class IKnobMultiControl : public IKnobControl {
 public:
  // The rect is one frame of the strip placed at (x, y).
  IKnobMultiControl(IEffectBase* plugin, int x, int y, int paramIndex, const BitmapRef& strip, int direction,
                    double gearing);
  bool Render(IGraphics& surface) override;
  const BitmapRef& Strip() const { return strip_; }

 private:
  BitmapRef strip_;
};

}  // namespace tamblor
