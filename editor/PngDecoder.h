#pragma once

#include <cstddef>
#include <memory>

#include "editor/Image.h"

namespace tamblor {

// Decodes a PNG held in memory. Any damaged, truncated or unsupported input
// gives null; libpng's messages are swallowed.
std::unique_ptr<Image> DecodePng(const unsigned char* data, std::size_t size);

}  // namespace tamblor
