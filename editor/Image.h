#pragma once

#include <cstdint>
#include <vector>

namespace tamblor {

// 32-bit image with straight (not premultiplied) alpha, rows top to bottom,
// one pixel packed as A·2^24 + R·2^16 + G·2^8 + B.
class Image {
 public:
  Image(int width, int height, std::uint32_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::uint32_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const std::uint32_t* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, std::uint32_t argb) { Row(y)[x] = argb; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace tamblor
