/*
 * Passes the image's contiguous rows to the C encoder with the width as stride; empty images are
 * refused first, as they have no row 0.
 */
#include "editor/PngWriter.h"

#include "editor/PngWriteC.h"

namespace tamblor {

bool WritePng(const Image& image, const char* path) {
  if (image.Width() == 0 || image.Height() == 0) return false;
  return tamblor_png_write(path, image.Row(0), image.Width(), image.Height(), image.Width()) != 0;
}

}  // namespace tamblor
