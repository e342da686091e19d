#pragma once

#include <string>

#include "editor/BitmapRef.h"
#include "editor/IKnobControl.h"

namespace tamblor {

// A film-strip knob with its parameter's value written in the bottom 20
// pixels of its rect; clicking the text opens the value entry.
class IKnobMultiControlText : public IKnobControl {
 public:
  IKnobMultiControlText(IEffectBase* plugin, Rect rect, int paramIndex, const BitmapRef& strip, const TextStyle& style,
                        const char* unitLabel);

  void OnButtonDown(int x, int y, const MouseModifiers& mods) override;
  bool Render(IGraphics& surface) override;

  const Rect& TextRect() const { return textRect_; }
  const Rect& ImageRect() const { return imageRect_; }
  const BitmapRef& Strip() const { return strip_; }
  // The text drawn under the knob: the value's text, then " " and the unit
  // label unless the label is empty; empty when the value's text is.
  std::string DisplayText() const;

 private:
  Rect textRect_;
  Rect imageRect_;
  BitmapRef strip_;
  std::string unitLabel_;
};

}  // namespace tamblor
