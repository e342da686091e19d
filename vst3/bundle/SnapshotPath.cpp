/*
 * Builds both paths from the same identifier text, the bundle path being the resource path with
 * its folder in front.
 */
#include "vst3/bundle/SnapshotPath.h"

#include "vst3/bundle/ClassIdText.h"

namespace tamblor::bundle {

std::string SnapshotPath(const char (&classId)[16]) { return "Snapshots/" + IdentifierText(classId) + "_snapshot.png"; }

std::string SnapshotPathInBundle(const char (&classId)[16]) { return "Contents/Resources/" + SnapshotPath(classId); }

}  // namespace tamblor::bundle
