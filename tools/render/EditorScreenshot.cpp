#include "tools/render/EditorScreenshot.h"

#include "editor/EditorPicture.h"
#include "effect/Tamblor.h"
#include "tools/render/ParameterCatalog.h"
#include "tools/render/ParameterRequest.h"
#include "tools/render/Interruption.h"
#include "tools/render/PendingFile.h"
#include "tools/render/PluginInstance.h"
#include "tools/render/RenderError.h"
#include "tools/render/StartingValues.h"
#include "vst3/host/InterfacePtr.h"

namespace tamblor::render {
namespace {

// Any rate does: the picture shows parameter values only.
constexpr double kSetupRate = 48000.0;

}  // namespace

void write_screenshot(const RenderOptions& options, const std::filesystem::path& destination) {
  auto* effect = new Tamblor(nullptr);
  // The reference the effect starts with, as the bundle's factory hands it out.
  const auto created = vst3::host::InterfacePtr<vst3::IAudioProcessor>::adopt(effect);
  HostContext host;
  PluginInstance plugin(vst3::host::queryInterface<vst3::IComponent>(created.get()),
                        "cannot start the built-in Tamblor", host);
  ParameterCatalog catalog(plugin);
  ParameterRequest request;
  apply_starting_values(options, plugin, catalog, request);

  PendingFile picture(destination);
  // The preset and the parameter changes reach the effect the way a host
  // delivers them: with the next processing call, here one of no samples.
  plugin.start_processing(kSetupRate, options.block_size, options.precision);
  plugin.process({}, {}, &request.changes);
  plugin.stop_processing();
  if (!WriteEditorPicture(*effect, picture.temporary_path().c_str()))
    throw RenderError("cannot write " + destination.string());
  stop_if_interrupted();
  picture.commit();
  end_interruptible_work();
}

}  // namespace tamblor::render
