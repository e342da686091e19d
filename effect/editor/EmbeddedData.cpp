/*
 * Maps an image id to a view of its compiled-in array; nothing is copied, and the view lasts as
 * long as the module.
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
    default:
      return {};
  }
}

}  // namespace tamblor
