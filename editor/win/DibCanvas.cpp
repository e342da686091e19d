/*
 * Owns a memory device context and the bitmap selected into it. The first Resize keeps the
 * context's original bitmap in previous_; later ones delete the bitmap they replace. The
 * destructor selects previous_ again before deleting, because GDI does not delete a bitmap that is
 * still selected.
 */
#include "editor/win/DibCanvas.h"

namespace tamblor {

DibCanvas::DibCanvas() : dc_(CreateCompatibleDC(nullptr)) {}

DibCanvas::~DibCanvas() {
  if (dc_ == nullptr) return;
  if (bitmap_ != nullptr) {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
  }
  DeleteDC(dc_);
}

bool DibCanvas::Resize(int width, int height) {
  if (dc_ == nullptr || width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  // Selecting the new bitmap frees the old one from the context, which must happen before the old
  // one is deleted.
  HGDIOBJ replaced = SelectObject(dc_, bitmap);
  if (bitmap_ != nullptr) {
    DeleteObject(bitmap_);
  } else {
    previous_ = replaced;
  }
  bitmap_ = bitmap;
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace tamblor
