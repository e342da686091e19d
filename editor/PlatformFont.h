#pragma once

#include <memory>

#include "editor/Font.h"
#include "editor/TextStyle.h"

namespace tamblor {

// The platform's font for the style: height = size, weight 700 for bold and
// 400 otherwise, italic for EmphasisItalic, the style's angle and smoothing,
// and the style's face where the platform has named faces. Null when the
// platform cannot make it.
std::unique_ptr<Font> CreatePlatformFont(const TextStyle& style);

}  // namespace tamblor
