#pragma once

#include <cstddef>
#include <span>

namespace tamblor {

// Files compiled into the module (see EmbedFiles.cmake).
extern const unsigned char kEmbeddedMetalPng[];
extern const std::size_t kEmbeddedMetalPngSize;
extern const unsigned char kEmbeddedUniSmallPng[];
extern const std::size_t kEmbeddedUniSmallPngSize;
extern const unsigned char kEmbeddedBiSmallPng[];
extern const std::size_t kEmbeddedBiSmallPngSize;

// The resource ids of the editor's images.
enum ImageResourceId { kMetalPngId = 101, kUniSmallPngId = 102, kBiSmallPngId = 103 };

// The bytes of the PNG image with that resource id; empty for unknown ids.
std::span<const unsigned char> EmbeddedPng(int resourceId);

}  // namespace tamblor
