/*
 * Maps an image's resource id to a view of PNG bytes compiled into the module; nothing is copied,
 * so a span is valid only while the module stays loaded.
 */
#include "effect/editor/EmbeddedData.h"

namespace tamblor {

std::span<const unsigned char> EmbeddedPng(int resourceId) {
  switch (resourceId) {
    case kMetalPngId:
      return {kEmbeddedMetalPng, kEmbeddedMetalPngSize};
    case kUniSmallPngId:
      return {kEmbeddedUniSmallPng, kEmbeddedUniSmallPngSize};
    case kBiSmallPngId:
      return {kEmbeddedBiSmallPng, kEmbeddedBiSmallPngSize};
    case kMetal2xPngId:
      return {kEmbeddedMetal2xPng, kEmbeddedMetal2xPngSize};
    case kUniSmall2xPngId:
      return {kEmbeddedUniSmall2xPng, kEmbeddedUniSmall2xPngSize};
    case kBiSmall2xPngId:
      return {kEmbeddedBiSmall2xPng, kEmbeddedBiSmall2xPngSize};
    default:
      // A default span has null data and size 0.
      return {};
  }
}

}  // namespace tamblor
