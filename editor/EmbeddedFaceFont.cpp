// Fonts where the platform has no font service the editor can rely on: every
// face name maps to the one bold sans-serif face compiled into the module.
#include <cstddef>

#include "editor/FaceFont.h"
#include "editor/PlatformFont.h"

namespace tamblor {

extern const unsigned char kEmbeddedDejaVuSansBold[];
extern const std::size_t kEmbeddedDejaVuSansBoldSize;

std::unique_ptr<Font> CreatePlatformFont(const TextStyle& style) {
  FontRequest request;
  request.height = style.size;
  request.weight = style.emphasis == EmphasisBold ? 700 : 400;
  request.italic = style.emphasis == EmphasisItalic;
  request.orientation = style.orientation;
  request.antialiased = style.smoothing != SmoothingOff;
  return FaceFont::Create(kEmbeddedDejaVuSansBold, kEmbeddedDejaVuSansBoldSize, request);
}

}  // namespace tamblor
