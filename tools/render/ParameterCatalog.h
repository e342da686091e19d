// What the plug-in's controller tells a host about its parameters and its
// factory presets: titles, units, plain ranges, flags and preset names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/render/PluginInstance.h"

namespace tamblor::render {

struct ParameterDescription {
  vst3::ParamID id = 0;
  std::string title;
  std::string units;
  std::int32_t flags = 0;
  std::int32_t step_count = 0;
  double minimum = 0.0;  // plain values, in the parameter's unit
  double maximum = 0.0;
};

// " dB", " ms", or nothing for unitless parameters.
std::string unit_suffix(const ParameterDescription& parameter);

class ParameterCatalog {
 public:
  explicit ParameterCatalog(PluginInstance& plugin);

  const std::vector<ParameterDescription>& parameters() const { return parameters_; }
  // By title, ignoring letter case; null when there is none.
  const ParameterDescription* find(const std::string& title) const;
  const ParameterDescription* bypass() const { return flagged(vst3::kParameterIsBypass); }
  const ParameterDescription* program_change() const { return flagged(vst3::kParameterIsProgramChange); }

  // Factory preset names in slot order, from the program list of the
  // program-change parameter.
  const std::vector<std::string>& preset_names() const { return preset_names_; }
  // The normalized program-change value that selects a slot.
  double preset_value(int slot) const;

 private:
  const ParameterDescription* flagged(std::int32_t flag) const;
  void read_preset_names(PluginInstance& plugin);

  std::vector<ParameterDescription> parameters_;
  std::vector<std::string> preset_names_;
};

}  // namespace tamblor::render
