#pragma once

#include "editor/Image.h"
#include "editor/Rect.h"
#include "editor/TextStyle.h"

namespace tamblor {

// Draws or measures one line of text in the style.
//  - Null or empty text: true, nothing drawn, rect unchanged.
//  - No font for the style: false.
//  - Drawing (target set, measureOnly false): the text's top at rect.T, placed
//    left, centred or right within rect by the alignment (any value other than
//    AlignLeft and AlignCenter counts as right); never clipped to rect. The
//    colour's alpha is used only when it is below 255.
//  - Measuring: rect becomes the text's extent placed the same way.
bool RenderTextInto(Image* target, TextStyle& style, const char* text, Rect& rect, bool measureOnly);

}  // namespace tamblor
