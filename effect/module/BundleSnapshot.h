// The picture hosts show for the plug-in in their browsers: the editor as a
// host shows it on insertion, in the bundle where moduleinfo.json names it.
#pragma once

#include <filesystem>
#include <string>

namespace tamblor {

// Paints a fresh instance's editor, right after initialize, into the class's
// snapshot file under the bundle's Contents/Resources folder `resources`,
// creating the folders on the way. Returns the empty text, or what failed.
std::string WriteBundleSnapshot(const std::filesystem::path& resources);

}  // namespace tamblor
