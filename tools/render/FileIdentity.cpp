#include "tools/render/FileIdentity.h"

#include <system_error>

namespace tamblor::render {
namespace {

// The folder with its links and dots resolved, and the name in it.
std::filesystem::path folder_entry(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path.lexically_normal();
  const std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
  if (error) return absolute.lexically_normal();
  return folder / absolute.filename();
}

}  // namespace

bool same_file(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::error_code error;
  if (std::filesystem::equivalent(first, second, error)) return true;
  return folder_entry(first) == folder_entry(second);
}

}  // namespace tamblor::render
