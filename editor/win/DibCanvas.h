#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tamblor {

// A memory device context drawing into a 32-bit bitmap whose pixels, rows top
// to bottom and packed like the editor's images, are read and written
// directly. Without a bitmap the context still measures text.
class DibCanvas {
 public:
  DibCanvas();
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  // Null when GDI could not make the context.
  HDC Dc() const { return dc_; }
  // Replaces the bitmap with one of width × height pixels of undefined
  // content; false (the old bitmap kept) when GDI cannot make it.
  bool Resize(int width, int height);
  bool HasBitmap() const { return bitmap_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t* Row(int y) const { return bits_ + std::size_t(y) * std::size_t(width_); }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;  // the context's own bitmap, put back at the end
  std::uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace tamblor
