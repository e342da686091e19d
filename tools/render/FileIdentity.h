// Whether two names reach one file, for outputs that may not exist yet.
#pragma once

#include <filesystem>

namespace tamblor::render {

// True for the same existing file under any name (./, .., a link to it, a
// hard link) and for names of one entry in one folder, reached through any
// path, whether or not the entry exists.
bool same_file(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace tamblor::render
