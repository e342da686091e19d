/*
 * Builds a class's picture path from its 16-byte id, relative to the resources folder or to the
 * bundle root.
 */
#include "tools/vst3-moduleinfo/SnapshotPath.h"

#include "tools/vst3-moduleinfo/ClassIdText.h"

namespace tamblor_moduleinfo {

std::string SnapshotPath(const char (&classId)[16]) { return "Snapshots/" + IdentifierText(classId) + "_snapshot.png"; }

std::string SnapshotPathInBundle(const char (&classId)[16]) { return "Contents/Resources/" + SnapshotPath(classId); }

}  // namespace tamblor_moduleinfo
