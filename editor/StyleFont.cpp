/*
 * Looks for a font in the style's own pointer, then in the shared cache, and creates one last.
 */
#include "editor/StyleFont.h"

#include <cstring>
#include <string>

#include "editor/FontCache.h"
#include "editor/PlatformFont.h"

namespace tamblor {

const Font* FontFor(TextStyle& style) {
  if (style.cachedFont) return style.cachedFont;
  // strnlen stops at the end of the array, so a face without a terminator is still read within
  // bounds.
  FontCache::Key key{style.size, style.orientation, style.emphasis,
                     std::string(style.fontFace, strnlen(style.fontFace, sizeof style.fontFace))};
  const Font* font = FontCache::Instance().Find(key);
  if (!font) font = FontCache::Instance().Insert(std::move(key), CreatePlatformFont(style));
  style.cachedFont = font;
  return font;
}

}  // namespace tamblor
