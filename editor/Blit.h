#pragma once

#include <cstdint>

#include "editor/Image.h"

namespace tamblor {

// One pixel of src laid over dst with coverage in [0, 255].
std::uint32_t MixPixel(std::uint32_t src, std::uint32_t dst, std::uint32_t coverage);

// Copies the w × h source rectangle at (sx, sy) of src to (dx, dy) of dst.
// Both rectangles are clipped to their images; nothing outside is touched.

// Source over destination with coverage = source alpha × weight.
void BlendImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, float weight);

// The source taken as opaque (its alpha ignored), mixed in at `weight`.
void CopyImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, float weight);

// The colour laid over the w × h rectangle at (x, y) of dst with coverage =
// the colour's alpha; clipped to the image.
void FillArea(Image& dst, int x, int y, int w, int h, std::uint32_t argb);

}  // namespace tamblor
