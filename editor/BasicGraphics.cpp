/*
 * Turns a resource id into an image by decoding the bytes pngSource returns, or null without a
 * source.
 */
#include "editor/BasicGraphics.h"

#include "editor/PngDecoder.h"

namespace tamblor {

std::unique_ptr<Image> BasicGraphics::LoadPngResource(int resourceId, const char* /*name*/) {
  if (pngSource == nullptr) return nullptr;
  const auto bytes = pngSource(resourceId);
  return DecodePng(bytes.data(), bytes.size());
}

}  // namespace tamblor
