// The editor's picture without a window. No host call yields a picture, so
// the effect is made in this program rather than by the bundle's factory, and
// then started and set the way a host starts and sets the bundle's effect.
#pragma once

#include <filesystem>

#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// Paints the editor at the --state, --preset and --set values of `options`
// into the PNG `destination`. Throws RenderError as a render does for those
// options, or when the picture cannot be written; no file is left then.
void write_screenshot(const RenderOptions& options, const std::filesystem::path& destination);

}  // namespace tamblor::render
