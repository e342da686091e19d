/*
 * Turns the options into normalized changes, in the order preset, assignments, bypass switch. Each
 * change except bypass goes both into the request and to the controller, so that the two agree. An
 * error thrown midway leaves the earlier changes in place in both.
 */
#include "tools/render/ParameterRequest.h"

#include "tools/render/NumberText.h"
#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

std::string preset_list(const ParameterCatalog& catalog) {
  std::string list;
  for (std::size_t slot = 0; slot < catalog.preset_names().size(); ++slot)
    list += (slot == 0 ? "" : ", ") + std::to_string(slot) + " \"" + catalog.preset_names()[slot] + "\"";
  return list.empty() ? "none" : list;
}

std::string parameter_list(const ParameterCatalog& catalog) {
  std::string list;
  for (const auto& parameter : catalog.parameters())
    if ((parameter.flags & vst3::kParameterIsProgramChange) == 0)
      list += (list.empty() ? "\"" : ", \"") + parameter.title + "\"";
  return list;
}

// Names are compared exactly and before slot numbers, so a preset named "3" wins over slot 3. The
// result is a valid index into the preset names.
int find_preset(const std::string& wanted, const ParameterCatalog& catalog) {
  const auto& names = catalog.preset_names();
  for (std::size_t slot = 0; slot < names.size(); ++slot)
    if (names[slot] == wanted) return static_cast<int>(slot);
  if (const auto slot = parse_integer(wanted); slot && *slot >= 0 && *slot < static_cast<int>(names.size()))
    return *slot;
  throw RenderError("unknown preset \"" + wanted + "\" (factory presets: " + preset_list(catalog) + ")");
}

}  // namespace

void resolve_request(const RenderOptions& options, const ParameterCatalog& catalog, vst3::IEditController& controller,
                     ParameterRequest& request) {
  if (options.preset) {
    const int slot = find_preset(*options.preset, catalog);
    request.preset_slot = slot;
    request.preset_name = catalog.preset_names()[static_cast<std::size_t>(slot)];
    const double value = catalog.preset_value(slot);
    // program_change() is not null here: find_preset succeeds only if there are names, and the
    // catalog reads names only when that parameter exists.
    request.changes.add(catalog.program_change()->id, 0, value);
    controller.setParamNormalized(catalog.program_change()->id, value);
  }
  for (const ParameterAssignment& assignment : options.assignments) {
    const ParameterDescription* parameter = catalog.find(assignment.name);
    // The program-change parameter counts as unknown, since presets are chosen by --preset;
    // parameter_list leaves it out as well.
    if (parameter == nullptr || (parameter->flags & vst3::kParameterIsProgramChange) != 0)
      throw RenderError("unknown parameter \"" + assignment.name + "\" (parameters: " + parameter_list(catalog) + ")");
    // Checked in plain units, before the conversion, so the message shows the numbers as the user
    // typed them; both ends are allowed.
    if (assignment.value < parameter->minimum || assignment.value > parameter->maximum) {
      throw RenderError(parameter->title + " must be between " + number_text(parameter->minimum) + " and " +
                        number_text(parameter->maximum) + unit_suffix(*parameter) + ", got " +
                        number_text(assignment.value));
    }
    const double normalized = controller.plainParamToNormalized(parameter->id, assignment.value);
    if ((parameter->flags & vst3::kParameterIsBypass) != 0) {
      // A normalized value from 0.5 up means on. Neither the change list nor the controller
      // receives it.
      request.bypass = normalized >= 0.5;
      continue;
    }
    request.changes.add(parameter->id, 0, normalized);
    controller.setParamNormalized(parameter->id, normalized);
  }
  // Comes last, so the switch wins over an assignment that turns bypass off; without either,
  // request.bypass is left as it was.
  if (options.bypass) request.bypass = true;
}

}  // namespace tamblor::render
