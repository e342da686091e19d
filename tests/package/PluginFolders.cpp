/*
 * Builds the plug-in search lists from environment variables and fixed system paths, and derives a
 * VST 3 bundle's binary path from the bundle's name. Nothing here touches the disk, so a returned
 * folder may not exist; CheckFolder iterates with an error code and finds nothing there.
 */
#include "tests/package/PluginFolders.h"

#include <cstdlib>
#include <string>

namespace tamblor::packagecheck {

namespace {

// The folder an environment variable names, with `below` appended; none
// when it is unset.
void AddFromEnvironment(std::vector<std::filesystem::path>& folders, const char* name, const char* below = "") {
  const char* value = std::getenv(name);
  // An empty value counts as unset; otherwise the entry would be a relative path such as ".vst3".
  if (value != nullptr && *value != '\0') folders.push_back(std::filesystem::path(value) / below);
}

#if defined(_WIN32)
constexpr char kPathSeparator = ';';
#else
constexpr char kPathSeparator = ':';
#endif

}  // namespace

std::vector<std::filesystem::path> Vst3Folders() {
  std::vector<std::filesystem::path> folders;
#if defined(_WIN32)
  AddFromEnvironment(folders, "CommonProgramFiles", "VST3");
#else
  AddFromEnvironment(folders, "HOME", ".vst3");
  folders.emplace_back("/usr/lib/vst3");
  folders.emplace_back("/usr/local/lib/vst3");
#endif
  return folders;
}

std::vector<std::filesystem::path> ClapFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* list = std::getenv("CLAP_PATH")) {
    std::string rest = list;
    // Each pass cuts one entry and its separator off the front: on Linux "a::b" adds "a", skips
    // the empty entry, then adds "b", where no separator is left and the rest is erased.
    for (std::size_t end; !rest.empty(); rest.erase(0, end == std::string::npos ? rest.size() : end + 1)) {
      end = rest.find(kPathSeparator);
      if (end != 0) folders.emplace_back(rest.substr(0, end));
    }
  }
#if defined(_WIN32)
  AddFromEnvironment(folders, "CommonProgramFiles", "CLAP");
  AddFromEnvironment(folders, "LOCALAPPDATA", "Programs/Common/CLAP");
#else
  AddFromEnvironment(folders, "HOME", ".clap");
  folders.emplace_back("/usr/lib/clap");
#endif
  return folders;
}

std::filesystem::path Vst3ModuleInBundle(const std::filesystem::path& bundle) {
#if defined(_WIN32) && defined(_WIN64)
  // _WIN32 is defined in 64-bit builds too, so this case must come first.
  const char* platform = "x86_64-win";
#elif defined(_WIN32)
  const char* platform = "x86-win";
#else
  const char* platform = "x86_64-linux";
#endif
#if defined(_WIN32)
  const char* extension = ".vst3";
#else
  const char* extension = ".so";
#endif
  // On Linux, Tamblor.vst3 gives Tamblor.vst3/Contents/x86_64-linux/Tamblor.so.
  return bundle / "Contents" / platform / (bundle.stem().string() + extension);
}

}  // namespace tamblor::packagecheck
