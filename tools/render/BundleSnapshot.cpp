/*
 * Loads the bundle to learn its snapshot name, then renders the editor picture to that place under
 * Resources.
 */
#include "tools/render/BundleSnapshot.h"

#include <string>
#include <system_error>

#include "tools/render/EditorScreenshot.h"
#include "tools/render/PluginModule.h"
#include "tools/render/RenderError.h"
#include "vst3/bundle/SnapshotPath.h"

namespace tamblor::render {

void write_bundle_snapshot(const std::filesystem::path& bundle) {
  std::string snapshot;
  {
    // The module is needed only for the class id, so it is gone before the rendering starts.
    const PluginModule module(bundle);
    snapshot = tamblor_bundle::SnapshotPath(module.effect_class().cid);
  }
  const std::filesystem::path destination = bundle / "Contents" / "Resources" / snapshot;
  std::error_code error;
  // Folders that exist already are no error here.
  std::filesystem::create_directories(destination.parent_path(), error);
  if (error) throw RenderError("cannot write " + destination.string() + ": " + error.message());
  // A fresh instance after initialize, as a host shows it on insertion.
  write_screenshot(RenderOptions{}, destination);
}

}  // namespace tamblor::render
