// An output written under a temporary name beside its destination and renamed
// into place by commit(); dropped without a trace when commit() never runs.
#pragma once

#include <filesystem>

namespace tamblor::render {

class PendingFile {
 public:
  // Creates the (empty) temporary file; throws RenderError when the folder cannot take it.
  explicit PendingFile(std::filesystem::path destination);
  ~PendingFile();

  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::filesystem::path& temporary_path() const { return temporary_; }
  const std::filesystem::path& destination() const { return destination_; }

  // Renames the temporary file to the destination; throws RenderError on failure.
  void commit();

 private:
  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  bool committed_ = false;
};

}  // namespace tamblor::render
