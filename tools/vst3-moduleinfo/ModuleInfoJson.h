// The moduleinfo.json text of a module, from what its factory answers.
#pragma once

#include <filesystem>
#include <string>

#include "vst3/abi/PluginFactory.h"

namespace tamblor::moduleinfo {

// A class lists its editor snapshot only when the file is in `resources`
// (the bundle's Contents/Resources folder), so the text never names a
// picture the bundle lacks. Throws std::runtime_error when the factory does
// not answer.
std::string DescribeModule(vst3::IPluginFactory& factory, const std::string& name, const std::string& version,
                           const std::filesystem::path& resources);

}  // namespace tamblor::moduleinfo
