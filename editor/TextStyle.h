#pragma once

#include "editor/Color.h"

namespace tamblor {

class Font;

enum TextEmphasis { EmphasisNormal = 0, EmphasisBold = 1, EmphasisItalic = 2 };
enum TextAlignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
enum TextSmoothing { SmoothingDefault = 0, SmoothingOff = 1, SmoothingOn = 2, SmoothingClearType = 3 };

inline constexpr int kFontFaceChars = 32;  // 31 characters and the terminator

// How a text is drawn. The face is always "Verdana": the constructor takes no
// face on purpose, since every text of the editor uses the one face.
struct TextStyle {
  char fontFace[kFontFaceChars] = "Verdana";
  int size = 12;
  Color color{255, 0, 0, 0};
  int emphasis = EmphasisNormal;
  int alignment = AlignCenter;
  int orientation = 0;
  int smoothing = SmoothingDefault;
  Color entryBackground{255, 255, 255, 255};
  Color entryForeground{255, 0, 0, 0};
  const Font* cachedFont = nullptr;  // filled from the FontCache on first use; not owned

  TextStyle() = default;
  TextStyle(int size, Color color, int emphasis) : size(size), color(color), emphasis(emphasis) {}
};

}  // namespace tamblor
