/*
 * Splits one rect into a film-strip image and a value text, which is drawn only while a pointer
 * flag is set. Hover and press each have their own flag, changed through SetShown, which requests
 * the repaint; Render then reads both through ShowsValue.
 */
#include "editor/IKnobMultiControlHoverText.h"

#include "editor/FrameSelection.h"
#include "editor/IGraphics.h"

namespace tamblor {

namespace {
constexpr int kValueTextChars = 20;  // including the terminator
constexpr int kTextAreaHeight = 20;
}  // namespace

IKnobMultiControlHoverText::IKnobMultiControlHoverText(IEffectBase* plugin, Rect rect, int paramIndex,
                                                       const BitmapRef& strip, const TextStyle& style)
    : IKnobMultiControl(plugin, rect.L, rect.T, paramIndex, strip, Vertical, 4.0),
      imageRect_(rect_),
      textRect_{rect.L, rect.B - kTextAreaHeight, rect.R, rect.B} {
  // Widened only after imageRect_ has copied the base's one-frame rect_; earlier, the image area
  // and the drag travel would grow with it.
  rect_ = hitRect_ = rect;
  textStyle_ = style;
  promptDisabled_ = false;
}

void IKnobMultiControlHoverText::SetShown(bool& flag, bool shown) {
  // Repeated hover calls over the same knob cause no repaint.
  if (flag == shown) return;
  flag = shown;
  MarkDirty(false);
}

void IKnobMultiControlHoverText::OnButtonDown(int x, int y, const MouseModifiers& mods) {
  if (textRect_.Contains(x, y)) {
    PromptValueEntry(textRect_);
    return;
  }
  SetShown(dragged_, true);
  OnDrag(x, y, 0, 0, mods);  // pushes the unchanged value to the plug-in
}

void IKnobMultiControlHoverText::OnButtonUp(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/) {
  // The text stays up after release while pointedAt_ is still set.
  SetShown(dragged_, false);
}

void IKnobMultiControlHoverText::OnHover(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/) {
  SetShown(pointedAt_, true);
}

void IKnobMultiControlHoverText::OnLeave() { SetShown(pointedAt_, false); }

bool IKnobMultiControlHoverText::HitTest(int x, int y) const {
  return imageRect_.Contains(x, y) || textRect_.Contains(x, y);
}

std::string IKnobMultiControlHoverText::DisplayText() const {
  char value[kValueTextChars];
  FormatValueText(value, kValueTextChars);
  return value;
}

bool IKnobMultiControlHoverText::Render(IGraphics& surface) {
  const FrameOffset frame = SelectFrame(Strip(), value_);
  surface.BlitBitmap(Strip(), imageRect_, frame.srcX, frame.srcY, &blend_);
  if (!ShowsValue()) return true;
  const std::string text = DisplayText();
  if (text.empty()) return true;
  // RenderText takes a non-const Rect, so it gets a copy; textRect_ also decides hits.
  Rect where = textRect_;
  return surface.RenderText(textStyle_, text.c_str(), where, false);
}

}  // namespace tamblor
