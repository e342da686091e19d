/*
 * Draws a strip frame at the top left of the rect and the value's text along the bottom, and sends
 * a mouse press either to value entry or to a drag. Both areas are computed once, in the
 * constructor.
 */
#include "editor/IKnobMultiControlText.h"

#include "editor/FrameSelection.h"
#include "editor/IGraphics.h"

namespace tamblor {

namespace {
constexpr int kValueTextChars = 20;  // including the terminator
constexpr int kTextAreaHeight = 20;
}  // namespace

// With gearing 4, a drag of four times the rect's height, text area included, covers the full
// range. A rect with T 0 and B 70 puts the text at 50 to 70.
IKnobMultiControlText::IKnobMultiControlText(IEffectBase* plugin, Rect rect, int paramIndex, const BitmapRef& strip,
                                             const TextStyle& style, const char* unitLabel)
    : IKnobControl(plugin, rect, paramIndex, Vertical, 4.0),
      textRect_{rect.L, rect.B - kTextAreaHeight, rect.R, rect.B},
      imageRect_{rect.L, rect.T, rect.L + strip.width, rect.T + strip.height / strip.frameCount},
      strip_(strip),
      unitLabel_(unitLabel ? unitLabel : "") {
  textStyle_ = style;
  promptDisabled_ = false;
}

void IKnobMultiControlText::OnButtonDown(int x, int y, const MouseModifiers& mods) {
  if (!textRect_.Empty() && textRect_.Contains(x, y))
    PromptValueEntry(textRect_);
  else
    OnDrag(x, y, 0, 0, mods);  // pushes the unchanged value to the plug-in
}

std::string IKnobMultiControlText::DisplayText() const {
  char value[kValueTextChars];
  FormatValueText(value, kValueTextChars);
  std::string text = value;
  if (!text.empty() && !unitLabel_.empty()) text += " " + unitLabel_;
  return text;
}

bool IKnobMultiControlText::Render(IGraphics& surface) {
  const FrameOffset frame = SelectFrame(strip_, value_);
  surface.BlitBitmap(strip_, imageRect_, frame.srcX, frame.srcY, &blend_);
  const std::string text = DisplayText();
  // No text still counts as success, since the knob image is already drawn.
  if (text.empty()) return true;
  // A copy is passed, so textRect_ stays as constructed whatever happens to the argument.
  Rect where = textRect_;
  return surface.RenderText(textStyle_, text.c_str(), where, false);
}

}  // namespace tamblor
