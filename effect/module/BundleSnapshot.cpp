/*
 * Runs a temporary effect instance for each class and paints its editor to disk. The first failure
 * ends the loop; pictures already written stay.
 */
#include "effect/module/BundleSnapshot.h"

#include <system_error>

#include "editor/EditorPicture.h"
#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "vst3/bundle/SnapshotPath.h"

namespace tamblor {

// Every class shows the same editor: each gets its picture under its id.
std::string WriteBundleSnapshot(const std::filesystem::path& resources) {
  for (const TamblorClass& tamblorClass : kTamblorClasses) {
    const std::filesystem::path destination = resources / tamblor::bundle::SnapshotPath(tamblorClass.classId.bytes);
    std::error_code error;
    // The call also returns false for a folder that already exists, so only the error code tells a
    // failure.
    std::filesystem::create_directories(destination.parent_path(), error);
    if (error) return "cannot create " + destination.parent_path().string() + ": " + error.message();
    Tamblor effect(nullptr, tamblorClass.layout);
    const bool started = effect.initialize(nullptr) == vst3::kResultOk;
    const bool written = started && WriteEditorPicture(effect, destination.c_str());
    // Runs before the result is looked at, so a failed start or painting still ends the instance.
    effect.terminate();
    if (!written) return "cannot write " + destination.string();
  }
  return std::string();
}

}  // namespace tamblor
