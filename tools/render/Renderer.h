// One offline render from the command-line options: read, process, measure,
// plot, write every output at once, print the summary.
#pragma once

#include <ostream>

#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// Throws RenderError; outputs exist only when it returns.
void render(const RenderOptions& options, std::ostream& summary_out);

// Writes the demo input (format from the file extension, 24-bit).
void write_demo_input(const std::string& path);

}  // namespace tamblor::render
