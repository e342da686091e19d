/*
 * Measures a line with the style's font, aligns a box of that size within rect, then either hands
 * the box back through rect or draws at its top left corner.
 */
#include "editor/TextRenderer.h"

#include <string_view>

#include "editor/StyleFont.h"

namespace tamblor {

namespace {

// Where a text of width w goes inside rect (the top stays at rect.T).
Rect Place(int alignment, const Rect& rect, int w, int h) {
  Rect r = rect;
  if (alignment == AlignLeft) {
    r.R = r.L + w;
  } else if (alignment == AlignCenter) {
    // The two halves round down separately: L 10, R 110 and w 31 give L = 60 - 15 = 45 and R = 76.
    r.L = (r.L + r.R) / 2 - w / 2;
    r.R = r.L + w;
  } else {
    r.L = r.R - w;
  }
  r.B = r.T + h;
  return r;
}

}  // namespace

bool RenderTextInto(Image* target, TextStyle& style, const char* text, Rect& rect, bool measureOnly) {
  if (!text || !*text) return true;
  const Font* font = FontFor(style);
  if (!font) return false;
  const std::string_view line(text);
  const Font::Extent extent = font->Measure(line);
  const Rect placed = Place(style.alignment, rect, extent.width, extent.height);
  // With neither measuring nor a target, nothing is drawn and the result is still true.
  if (measureOnly) {
    rect = placed;
  } else if (target) {
    font->Draw(*target, placed.L, placed.T, style.color.Packed(), style.color.A < 255, line);
  }
  return true;
}

}  // namespace tamblor
