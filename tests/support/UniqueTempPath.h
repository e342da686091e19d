#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tamblor {

// A file name in the temporary folder that no other test run takes: the build
// legs of one checkout, and other checkouts, run their tests at the same time.
inline std::filesystem::path UniqueTempPath(const std::string& stem, const std::string& extension) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(now) + extension);
}

}  // namespace tamblor
