/*
 * Resizes a film strip frame by frame with area-weighted means. ResampleStrip works out the size
 * of a source frame and hands each frame to ResampleFrame, which resamples across first and then
 * down, with weights that AreaTaps computes once per axis. Colours are summed as doubles
 * multiplied by their alpha (Unpack) and are divided back and rounded to bytes just once, in Pack.
 */
#include "editor/ResampleStrip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tamblor {

namespace {

struct Tap {
  int source;
  double weight;
};

// For each of `to` target pixels, the source pixels (of `from`) under it and
// how much of each, summing to 1.
std::vector<std::vector<Tap>> AreaTaps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  // From 3 pixels to 2 the step is 1.5: target 0 takes source 0 with weight 1 / 1.5 = 0.667 and
  // source 1 with 0.5 / 1.5 = 0.333.
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double begin = i * step, end = (i + 1) * step;
    for (int j = int(std::floor(begin)); j < from && j < end; ++j) {
      const double overlap = std::min(end, j + 1.0) - std::max(begin, double(j));
      if (overlap > 0) taps[std::size_t(i)].push_back({j, overlap / step});
    }
  }
  return taps;
}

using Premultiplied = std::array<double, 4>;  // alpha, and red, green, blue times alpha

Premultiplied Unpack(std::uint32_t p) {
  const double a = (p >> 24) / 255.0;
  return {a, ((p >> 16) & 0xFF) * a, ((p >> 8) & 0xFF) * a, (p & 0xFF) * a};
}

// Opaque red mixed half and half with a clear pixel arrives as alpha 0.5 and red 127.5, and leaves
// as alpha 128 and red 255, not as a darker red.
std::uint32_t Pack(const Premultiplied& c) {
  const double a = std::clamp(c[0], 0.0, 1.0);
  std::uint32_t out = std::uint32_t(std::lround(a * 255.0)) << 24;
  // Full transparency has no colour to recover, and the division below would be by zero.
  if (a <= 0.0) return out;
  for (int k = 1; k <= 3; ++k)
    out |= std::uint32_t(std::clamp(std::lround(c[std::size_t(k)] / a), 0L, 255L)) << (8 * (3 - k));
  return out;
}

// Resamples the w × h frame at (sx, sy) of src into the fw × fh frame at (dx, dy) of dst.
void ResampleFrame(const Image& src, int sx, int sy, int w, int h, Image& dst, int dx, int dy, int fw, int fh) {
  const auto columns = AreaTaps(w, fw), rows = AreaTaps(h, fh);
  // Already fw pixels wide but still h rows high, as the second pass needs it.
  std::vector<Premultiplied> across(std::size_t(fw) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < fw; ++x) {
      Premultiplied sum{};
      for (const Tap& tap : columns[std::size_t(x)]) {
        const Premultiplied c = Unpack(src.Pixel(sx + tap.source, sy + y));
        for (std::size_t k = 0; k < 4; ++k) sum[k] += c[k] * tap.weight;
      }
      across[std::size_t(y) * std::size_t(fw) + std::size_t(x)] = sum;
    }
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      Premultiplied sum{};
      for (const Tap& tap : rows[std::size_t(y)]) {
        const Premultiplied& c = across[std::size_t(tap.source) * std::size_t(fw) + std::size_t(x)];
        for (std::size_t k = 0; k < 4; ++k) sum[k] += c[k] * tap.weight;
      }
      dst.SetPixel(dx + x, dy + y, Pack(sum));
    }
}

}  // namespace

std::unique_ptr<Image> ResampleStrip(const Image& source, int frameCount, bool framesHorizontal, int frameWidth,
                                     int frameHeight) {
  const int count = std::max(frameCount, 1);
  // A remainder is dropped: 100 pixels in 3 frames give 33 each, and the last column goes unused.
  const int sourceWidth = framesHorizontal ? source.Width() / count : source.Width();
  const int sourceHeight = framesHorizontal ? source.Height() : source.Height() / count;
  // A strip with more frames than pixels along its length also ends here, since the division gave
  // 0.
  if (sourceWidth <= 0 || sourceHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return nullptr;
  auto strip = std::make_unique<Image>(framesHorizontal ? frameWidth * count : frameWidth,
                                       framesHorizontal ? frameHeight : frameHeight * count);
  for (int i = 0; i < count; ++i) {
    if (framesHorizontal)
      ResampleFrame(source, i * sourceWidth, 0, sourceWidth, sourceHeight, *strip, i * frameWidth, 0, frameWidth,
                    frameHeight);
    else
      ResampleFrame(source, 0, i * sourceHeight, sourceWidth, sourceHeight, *strip, 0, i * frameHeight, frameWidth,
                    frameHeight);
  }
  return strip;
}

}  // namespace tamblor
