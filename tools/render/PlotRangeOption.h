// The text of --plot-range: START:END in seconds.
#pragma once

#include <string>

#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// Throws RenderError unless the text is two numbers of seconds, from 0, the
// first below the second.
PlotRange parse_plot_range(const std::string& text);

}  // namespace tamblor::render
