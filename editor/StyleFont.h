#pragma once

#include "editor/Font.h"
#include "editor/TextStyle.h"

// The font request for a style: height = size, weight 700 for bold and 400
// otherwise, italic for EmphasisItalic, the style's angle, and antialiasing
// unless smoothing is SmoothingOff.
FontRequest FontRequestFor(const TextStyle& style);

// The style's font: its cachedFont, else the FontCache's entry for it, else a
// new font from the embedded face, added to the cache. The result is stored in
// style.cachedFont. Null when no font can be made.
const Font* FontFor(TextStyle& style);
