#pragma once

namespace tamblor {

enum BlendKind { BlendAlpha = 0, BlendOpaque = 1 };

// BlendAlpha composites with the source's per-pixel alpha times `weight`;
// BlendOpaque copies the source, alpha ignored, at `weight`.
struct BlendMode {
  int kind = BlendAlpha;
  float weight = 1.0f;
};

}  // namespace tamblor
