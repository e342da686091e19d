/*
 * Copies the C decoder's pixels row by row into an Image. A null result is passed on as null, and
 * the buffer goes back through free because it came from malloc.
 */
#include "editor/PngDecoder.h"

#include <cstdlib>
#include <cstring>

#include "editor/PngReadC.h"

namespace tamblor {

std::unique_ptr<Image> DecodePng(const unsigned char* data, std::size_t size) {
  int width = 0, height = 0;
  std::uint32_t* pixels = tamblor_png_decode(data, size, &width, &height);
  if (!pixels) return nullptr;
  auto image = std::make_unique<Image>(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(image->Row(y), pixels + std::size_t(y) * std::size_t(width), std::size_t(width) * 4);
  std::free(pixels);
  return image;
}

}  // namespace tamblor
