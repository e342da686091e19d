// The moduleinfo.json text of a module, from what its factory answers.
#pragma once

#include <string>

#include "vst3/abi/PluginFactory.h"

namespace tamblor_moduleinfo {

// The 32 hexadecimal digits of an identifier: the four numbers it was made
// of, which both platforms' byte layouts print the same.
std::string IdentifierText(const char (&bytes)[16]);

// Throws std::runtime_error when the factory does not answer.
std::string DescribeModule(vst3::IPluginFactory& factory, const std::string& name, const std::string& version);

}  // namespace tamblor_moduleinfo
