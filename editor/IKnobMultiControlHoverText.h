#pragma once

#include <string>

#include "editor/IKnobMultiControl.h"

namespace tamblor {

// A film-strip knob whose value text appears in the bottom 20 pixels of its
// rect while the pointer is over the knob or its text, or while the knob is
// dragged; clicking the text opens the value entry. Otherwise it behaves as
// the plain knob of its image: the drag travel is measured against the image,
// and the pixel rows between the image and the text belong to the panel.
class IKnobMultiControlHoverText : public IKnobMultiControl {
 public:
  // The image stands at the rect's top left; the rect reaches down over the text.
  IKnobMultiControlHoverText(IEffectBase* plugin, Rect rect, int paramIndex, const BitmapRef& strip,
                             const TextStyle& style);

  void OnButtonDown(int x, int y, const MouseModifiers& mods) override;
  void OnButtonUp(int x, int y, const MouseModifiers& mods) override;
  void OnHover(int x, int y, const MouseModifiers& mods) override;
  void OnLeave() override;
  bool HitTest(int x, int y) const override;
  bool Render(IGraphics& surface) override;

  const Rect& TextRect() const { return textRect_; }
  const Rect& ImageRect() const { return imageRect_; }
  // Whether the value text is drawn now.
  bool ShowsValue() const { return pointedAt_ || dragged_; }
  // The text drawn while it shows: the value's text alone.
  std::string DisplayText() const;

 protected:
  const Rect& TravelRect() const override { return imageRect_; }

 private:
  void SetShown(bool& flag, bool shown);

  Rect imageRect_;
  Rect textRect_;
  bool pointedAt_ = false;
  bool dragged_ = false;
};

}  // namespace tamblor
