/*
 * Makes the snapshot's folders, then starts a short-lived effect without host or module handle and
 * has its editor painted into the file.
 */
#include "effect/module/BundleSnapshot.h"

#include <system_error>

#include "editor/EditorPicture.h"
#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "vst3/bundle/SnapshotPath.h"

namespace tamblor {

std::string WriteBundleSnapshot(const std::filesystem::path& resources) {
  const std::filesystem::path destination = resources / tamblor::bundle::SnapshotPath(kTamblorClassId.bytes);
  std::error_code error;
  std::filesystem::create_directories(destination.parent_path(), error);
  // Folders that already exist are no error here, so a repeated build passes.
  if (error) return "cannot create " + destination.parent_path().string() + ": " + error.message();
  Tamblor effect(nullptr);
  const bool started = effect.initialize(nullptr) == vst3::kResultOk;
  // A failed start skips the painting, yet terminate still runs before the effect is destroyed.
  const bool written = started && WriteEditorPicture(effect, destination.c_str());
  effect.terminate();
  return written ? std::string() : "cannot write " + destination.string();
}

}  // namespace tamblor
