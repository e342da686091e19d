// The picture hosts show for the plug-in in their browsers: the editor as it
// looks on insertion, stored in the bundle where moduleinfo.json names it.
#pragma once

#include <filesystem>

namespace tamblor::render {

// Writes <bundle>/Contents/Resources/Snapshots/<class id>_snapshot.png, the
// class id being that of the bundle's effect class. Throws RenderError when
// the bundle does not load or the picture cannot be written.
void write_bundle_snapshot(const std::filesystem::path& bundle);

}  // namespace tamblor::render
