// The part of --help that the bundle itself tells: the parameters as --set
// takes them, with their ranges and units, and the factory presets.
#pragma once

#include <filesystem>
#include <string>

namespace tamblor::render {

// Throws RenderError when the bundle does not load.
std::string parameter_help(const std::filesystem::path& bundle);

}  // namespace tamblor::render
