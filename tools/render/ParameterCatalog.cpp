/*
 * Copies the controller's parameter descriptions and preset names once, in the constructor; the
 * lookups afterwards read only these copies. The parameters must be read first, because the id of
 * the program-change parameter picks the program list. Pointers from find() and flagged() point
 * into parameters_, so they must not outlive the catalog.
 */
#include "tools/render/ParameterCatalog.h"

#include <algorithm>
#include <cctype>

#include "tools/render/Utf16Text.h"

namespace tamblor::render {
namespace {

constexpr std::size_t kString128 = 128;
// Program lists are few; a controller answering more is not believed.
constexpr std::int32_t kProgramListsTried = 64;
constexpr std::int32_t kLargestProgramCount = 4096;

// Compares byte by byte; the unsigned char parameters keep bytes of 0x80 and up from reaching
// std::tolower as negative values.
bool same_ignoring_case(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string unit_suffix(const ParameterDescription& parameter) {
  return parameter.units.empty() || parameter.units == "-" ? "" : " " + parameter.units;
}

ParameterCatalog::ParameterCatalog(PluginInstance& plugin) {
  vst3::IEditController& controller = plugin.controller();
  const std::int32_t count = controller.getParameterCount();
  for (std::int32_t index = 0; index < count; ++index) {
    vst3::ParameterInfo info{};
    // A read-only parameter is the plug-in's output (its gain reduction), which no setting takes.
    if (controller.getParameterInfo(index, info) != vst3::kResultOk || (info.flags & vst3::kParameterIsReadOnly) != 0)
      continue;
    ParameterDescription description;
    description.id = info.id;
    description.title = utf16_to_utf8(info.title, kString128);
    description.units = utf16_to_utf8(info.units, kString128);
    description.flags = info.flags;
    description.step_count = info.stepCount;
    // The plain range comes from converting both normalized ends; min and max put it in order when
    // the plain value falls as the normalized one rises.
    const double low = controller.normalizedParamToPlain(info.id, 0.0);
    const double high = controller.normalizedParamToPlain(info.id, 1.0);
    description.minimum = std::min(low, high);
    description.maximum = std::max(low, high);
    parameters_.push_back(std::move(description));
  }
  read_preset_names(plugin);
}

const ParameterDescription* ParameterCatalog::find(const std::string& title) const {
  // An exact title wins over an earlier one that differs only in letter case.
  for (const auto& parameter : parameters_)
    if (parameter.title == title) return &parameter;
  for (const auto& parameter : parameters_)
    if (same_ignoring_case(parameter.title, title)) return &parameter;
  return nullptr;
}

const ParameterDescription* ParameterCatalog::flagged(std::int32_t flag) const {
  for (const auto& parameter : parameters_)
    if ((parameter.flags & flag) != 0) return &parameter;
  return nullptr;
}

double ParameterCatalog::preset_value(int slot) const {
  const ParameterDescription* selector = program_change();
  // Without a selector or steps there is nothing to divide by, and the result is 0. Otherwise
  // step_count is the highest slot, the one that maps to 1.0: with 8 steps, slot 2 gives 0.25.
  if (selector == nullptr || selector->step_count <= 0) return 0.0;
  return static_cast<double>(slot) / selector->step_count;
}

void ParameterCatalog::read_preset_names(PluginInstance& plugin) {
  const ParameterDescription* selector = program_change();
  vst3::IUnitInfo* units = plugin.unit_info();
  if (selector == nullptr || units == nullptr) return;
  // Some controllers list their program list only by identifier, not in the
  // unit tree, so the lists are tried by index until one is refused.
  for (std::int32_t list = 0; list < kProgramListsTried; ++list) {
    vst3::ProgramListInfo info{};
    if (units->getProgramListInfo(list, info) != vst3::kResultOk) return;
    if (static_cast<vst3::ParamID>(info.id) != selector->id) continue;
    // A negative count becomes 0 and leaves the names empty.
    const std::int32_t programs = std::clamp(info.programCount, 0, kLargestProgramCount);
    for (std::int32_t program = 0; program < programs; ++program) {
      vst3::String128 name{};
      // Each program gets an entry whatever getProgramName returns, so an index into preset_names_
      // stays equal to the slot.
      units->getProgramName(info.id, program, name);
      preset_names_.push_back(utf16_to_utf8(name, kString128));
    }
    return;
  }
}

}  // namespace tamblor::render
