// The folders in which hosts of this platform look for VST 3 bundles and
// CLAP files, in the order they look.
#pragma once

#include <filesystem>
#include <vector>

namespace tamblor::packagecheck {

// Linux: ~/.vst3, /usr/lib/vst3, /usr/local/lib/vst3. Windows:
// %CommonProgramFiles%\VST3, which a 32-bit process sees as the 32-bit
// Common Files folder.
std::vector<std::filesystem::path> Vst3Folders();

// Every folder of CLAP_PATH, then on Linux ~/.clap and /usr/lib/clap, on
// Windows %CommonProgramFiles%\CLAP and %LOCALAPPDATA%\Programs\Common\CLAP.
std::vector<std::filesystem::path> ClapFolders();

// The bundle's module for this process's platform, as a host picks it.
std::filesystem::path Vst3ModuleInBundle(const std::filesystem::path& bundle);

}  // namespace tamblor::packagecheck
