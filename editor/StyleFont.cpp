#include "editor/StyleFont.h"

#include <cstring>
#include <string>

#include "editor/EmbeddedData.h"
#include "editor/FontCache.h"

FontRequest FontRequestFor(const TextStyle& style) {
  FontRequest request;
  request.height = style.size;
  request.weight = style.emphasis == EmphasisBold ? 700 : 400;
  request.italic = style.emphasis == EmphasisItalic;
  request.orientation = style.orientation;
  request.antialiased = style.smoothing != SmoothingOff;
  return request;
}

const Font* FontFor(TextStyle& style) {
  if (style.cachedFont) return style.cachedFont;
  FontCache::Key key{style.size, style.orientation, style.emphasis,
                     std::string(style.fontFace, strnlen(style.fontFace, sizeof style.fontFace))};
  const Font* font = FontCache::Instance().Find(key);
  if (!font) {
    // Every face name maps to the one face compiled into the module.
    const auto face = EmbeddedTextFace();
    font = FontCache::Instance().Insert(std::move(key), Font::Create(face.data(), face.size(), FontRequestFor(style)));
  }
  style.cachedFont = font;
  return font;
}
