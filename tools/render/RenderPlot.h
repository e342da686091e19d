// The picture of a render: the static transfer curve beside the levels and the
// gain reduction over time.
#pragma once

#include <filesystem>
#include <string>

#include "tools/render/LevelTrace.h"
#include "tools/render/TransferCurve.h"

namespace tamblor::render {

struct PlotContent {
  std::string title;
  std::string settings_text;  // one line: the preset and the parameter values
  TransferCurve curve;
  LevelTrace trace;
  bool bypassed = false;
};

// Writes a PNG; throws RenderError when it cannot be written.
void draw_render_plot(const std::filesystem::path& png, const PlotContent& content);

}  // namespace tamblor::render
