// tamblor-bundle-snapshot <bundle>/Contents/Resources: paints the editor as a
// host shows it on insertion (a fresh instance after initialize) into the
// snapshot file of the class, where moduleinfo.json names it.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "editor/EditorPicture.h"
#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "vst3/bundle/SnapshotPath.h"

int main(int argc, char** argv) {
  using namespace tamblor;
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <bundle resources folder>\n";
    return 2;
  }
  const std::filesystem::path destination =
      std::filesystem::path(argv[1]) / tamblor_bundle::SnapshotPath(kTamblorClassId.bytes);
  std::error_code error;
  std::filesystem::create_directories(destination.parent_path(), error);
  if (error) {
    std::cerr << argv[0] << ": cannot create " << destination.parent_path().string() << ": " << error.message() << "\n";
    return 1;
  }
  Tamblor effect(nullptr);
  const bool started = effect.initialize(nullptr) == vst3::kResultOk;
  const bool written = started && WriteEditorPicture(effect, destination.c_str());
  effect.terminate();
  if (!written) {
    std::cerr << argv[0] << ": cannot write " << destination.string() << "\n";
    return 1;
  }
  return 0;
}
