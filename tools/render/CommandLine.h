// Turns the program arguments into RenderOptions; rejects what cannot work.
#pragma once

#include <string>
#include <vector>

#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// Throws RenderError with a message naming the offending argument.
RenderOptions parse_command_line(const std::vector<std::string>& arguments, const std::string& default_bundle);

std::string usage_text(const std::string& default_bundle);

}  // namespace tamblor::render
