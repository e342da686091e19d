/*
 * Loads the bundle, reads its catalog and formats that as text, one line per parameter and per
 * preset. The plug-in is unloaded again on return, so the result holds copies only.
 */
#include "tools/render/ParameterHelp.h"

#include <algorithm>

#include "tools/render/NumberText.h"
#include "tools/render/ParameterCatalog.h"
#include "tools/render/PluginInstance.h"
#include "tools/render/PluginModule.h"

namespace tamblor::render {

std::string parameter_help(const std::filesystem::path& bundle) {
  const PluginModule module(bundle);
  HostContext host;
  // Declared after the module and the host it is built from, so that it is destroyed before them.
  PluginInstance plugin(module, host);
  const ParameterCatalog catalog(plugin);

  std::vector<const ParameterDescription*> settable;
  std::size_t width = 0;
  for (const ParameterDescription& parameter : catalog.parameters()) {
    // The program-change parameter is set through --preset, so it is not offered here.
    if ((parameter.flags & vst3::kParameterIsProgramChange) != 0) continue;
    settable.push_back(&parameter);
    width = std::max(width, parameter.title.size());
  }
  std::string text = "Parameters (--set NAME=VALUE, the value in the unit shown):\n";
  for (const ParameterDescription* parameter : settable) {
    // Pads to the longest title plus two: with a width of 9, a title of 4 bytes gets 7 spaces.
    text += "  " + parameter->title + std::string(width + 2 - parameter->title.size(), ' ');
    text += number_text(parameter->minimum) + " to " + number_text(parameter->maximum) + unit_suffix(*parameter) + "\n";
  }
  text += "\nFactory presets (--preset NAME or slot):\n";
  const auto& names = catalog.preset_names();
  for (std::size_t slot = 0; slot < names.size(); ++slot)
    text += "  " + std::to_string(slot) + "  " + names[slot] + "\n";
  return text;
}

}  // namespace tamblor::render
