/*
 * Creates a hidden temporary file beside the destination and renames it into place on commit;
 * without a commit, the destructor removes it.
 */
#include "tools/render/PendingFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "tools/render/RenderError.h"

namespace tamblor::render {

PendingFile::PendingFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  if (destination_.filename().empty()) throw RenderError("\"" + destination_.string() + "\" is not a file name");
  std::filesystem::path folder = destination_.parent_path();
  // A bare file name has no parent path.
  if (folder.empty()) folder = ".";
  // The same folder keeps both names on one file system, which rename needs.
  std::string hidden_name = ".";
  hidden_name += destination_.filename().string();
  hidden_name += ".partial-XXXXXX";
  std::string pattern = (folder / hidden_name).string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) throw RenderError("cannot write " + destination_.string() + ": " + std::strerror(errno));
  // Output files get the usual permissions, not mkstemp's private ones.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once.
  umask(mask);
  // A mask of 022 gives 0644.
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  temporary_ = pattern;
}

PendingFile::~PendingFile() {
  if (!committed_) std::remove(temporary_.c_str());
}

void PendingFile::commit() {
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0)
    throw RenderError("cannot write " + destination_.string() + ": " + std::strerror(errno));
  // Set only after success, so a failed rename still removes the temporary file.
  committed_ = true;
}

}  // namespace tamblor::render
