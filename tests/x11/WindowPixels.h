// What a test sees of X windows: a window's children and its pixels, for the
// editor tests under Xvfb.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace tamblor::x11test {

inline std::vector<::Window> ChildrenOf(Display* display, ::Window parent) {
  ::Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<::Window> found;
  if (XQueryTree(display, parent, &root, &up, &children, &count)) found.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return found;
}

// The top left width x height pixels as 0x00RRGGBB, row by row (the
// screen's visual is 24-bit RGB); empty when the window cannot be read.
inline std::vector<std::uint32_t> PixelsOf(Display* display, ::Window window, int width, int height) {
  XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  std::vector<std::uint32_t> picture;
  if (image == nullptr) return picture;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
  XDestroyImage(image);
  return picture;
}

}  // namespace tamblor::x11test
