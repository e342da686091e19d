/*
 * Lets an output appear under its final name only once it is complete. The constructor creates an
 * empty hidden file beside the destination, the caller writes to that path, and commit() renames
 * it into place; without a commit the destructor removes it. Sharing the folder lets the rename
 * replace the destination in one step.
 */
#include "tools/render/PendingFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

constexpr std::string_view kHiddenPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".partial-XXXXXX";

// The longest file name the folder takes.
std::size_t longest_name(const std::filesystem::path& folder) {
  // pathconf gives -1 both on failure and where there is no limit; NAME_MAX serves for both.
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// ".NAME.partial-XXXXXX" for mkstemp, NAME cut short (at a character
// boundary of UTF-8) where the whole would be longer than the folder takes.
std::string hidden_name(const std::string& name, const std::filesystem::path& folder) {
  const std::size_t decoration = kHiddenPrefix.size() + kTemporarySuffix.size();
  const std::size_t longest = longest_name(folder);
  // The decoration takes 16 bytes, so a limit of 255 leaves 239 for the name; a limit below 16
  // gives 0 instead of wrapping around.
  const std::size_t room = longest > decoration ? longest - decoration : 0;
  std::size_t kept = std::min(name.size(), room);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  std::string hidden(kHiddenPrefix);
  hidden.append(name, 0, kept);
  hidden += kTemporarySuffix;
  return hidden;
}

}  // namespace

PendingFile::PendingFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  // A path such as "out/" ends in an empty file name.
  if (destination_.filename().empty()) throw RenderError("\"" + destination_.string() + "\" is not a file name");
  std::filesystem::path folder = destination_.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / hidden_name(destination_.filename().string(), folder)).string();
  // mkstemp writes the real name over the X's in pattern, which is why pattern becomes temporary_
  // below.
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) throw RenderError("cannot write " + destination_.string() + ": " + std::strerror(errno));
  // Output files get the usual permissions, not mkstemp's private ones.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
  // file mode 0644.
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  temporary_ = pattern;
}

PendingFile::~PendingFile() {
  if (!committed_) std::remove(temporary_.c_str());
}

void PendingFile::commit() {
  // On failure committed_ stays false, so the destructor still removes the temporary file.
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0)
    throw RenderError("cannot write " + destination_.string() + ": " + std::strerror(errno));
  committed_ = true;
}

}  // namespace tamblor::render
