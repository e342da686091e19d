#pragma once

#include <cstddef>
#include <span>

#include "editor/IGraphics.h"

namespace tamblor {

// Files compiled into the module (see EmbedFiles.cmake).
extern const unsigned char kEmbeddedMetalPng[];
extern const std::size_t kEmbeddedMetalPngSize;
extern const unsigned char kEmbeddedUniSmallPng[];
extern const std::size_t kEmbeddedUniSmallPngSize;
extern const unsigned char kEmbeddedBiSmallPng[];
extern const std::size_t kEmbeddedBiSmallPngSize;
extern const unsigned char kEmbeddedMetal2xPng[];
extern const std::size_t kEmbeddedMetal2xPngSize;
extern const unsigned char kEmbeddedUniSmall2xPng[];
extern const std::size_t kEmbeddedUniSmall2xPngSize;
extern const unsigned char kEmbeddedBiSmall2xPng[];
extern const std::size_t kEmbeddedBiSmall2xPngSize;

// The resource ids of the editor's images.
// The same images at twice the size follow kDoubleSizeResourceOffset higher.
enum ImageResourceId {
  kMetalPngId = 101,
  kUniSmallPngId = 102,
  kBiSmallPngId = 103,
  kMetal2xPngId = kMetalPngId + kDoubleSizeResourceOffset,
  kUniSmall2xPngId = kUniSmallPngId + kDoubleSizeResourceOffset,
  kBiSmall2xPngId = kBiSmallPngId + kDoubleSizeResourceOffset,
};

// The bytes of the PNG image with that resource id; empty for unknown ids.
std::span<const unsigned char> EmbeddedPng(int resourceId);

}  // namespace tamblor
