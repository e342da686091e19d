// The lines printed when a render is done.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/render/SignalStats.h"

namespace tamblor::render {

struct RenderSummary {
  std::string input;
  std::string output;
  std::string settings_text;
  double seconds = 0.0;
  int sample_rate = 0;
  int channels = 1;
  int block = 0;
  int precision_bits = 0;
  Level input_level{};
  Level output_level{};
  GainReduction reduction{};
  double processing_seconds = 0.0;
  std::vector<std::string> warnings;  // one line each, after the gain reduction
  // Destination paths, in the order they were committed.
  std::vector<std::string> written;
};

void print_summary(std::ostream& out, const RenderSummary& summary);

}  // namespace tamblor::render
