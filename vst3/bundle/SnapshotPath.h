// Where a class's editor snapshot lives in a bundle: hosts look for
// Contents/Resources/Snapshots/<class id>_snapshot.png (scale factor 1).
#pragma once

#include <string>

namespace tamblor::bundle {

// Relative to the bundle's Contents/Resources folder.
std::string SnapshotPath(const char (&classId)[16]);
// Relative to the bundle's root folder, as moduleinfo.json names it.
std::string SnapshotPathInBundle(const char (&classId)[16]);

}  // namespace tamblor::bundle
