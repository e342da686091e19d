#pragma once

#include <memory>

#include "editor/Image.h"

namespace tamblor {

// A film strip of `frameCount` equal frames (stacked, or side by side when
// `framesHorizontal`), every frame resampled on its own to frameWidth ×
// frameHeight, so that no frame bleeds into its neighbour. Each target pixel
// is the area-weighted mean of the source pixels it covers (alpha weighted,
// so transparent pixels lend no colour). Null for an empty source or size.
std::unique_ptr<Image> ResampleStrip(const Image& source, int frameCount, bool framesHorizontal, int frameWidth,
                                     int frameHeight);

}  // namespace tamblor
