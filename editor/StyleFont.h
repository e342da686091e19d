#pragma once

#include "editor/Font.h"
#include "editor/TextStyle.h"

namespace tamblor {

// The style's font: its cachedFont, else the FontCache's entry for it, else a
// new platform font, added to the cache. The result is stored in
// style.cachedFont. Null when no font can be made.
const Font* FontFor(TextStyle& style);

}  // namespace tamblor
