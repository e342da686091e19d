// Everything the command line asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamblor::render {

struct ParameterAssignment {
  std::string name;
  double value = 0.0;
};

struct OutputRequest {
  std::optional<std::string> format;  // --format: a container name, or "float"
  bool float_samples = false;         // --float
};

enum class SamplePrecision { Float32, Float64 };

// --plot-range: the stretch of the input the levels over time show, in seconds.
struct PlotRange {
  double start_seconds = 0.0;
  double end_seconds = 0.0;
};

struct RenderOptions {
  std::string input;
  std::string output;
  OutputRequest output_format;
  std::optional<int> channel;           // --channel: from 1; every channel when absent
  bool link = false;                    // --link: a stereo input through the stereo class
  std::optional<std::string> key_file;  // --key: the signal the detector measures
  std::optional<std::string> preset;
  std::vector<ParameterAssignment> assignments;
  bool bypass = false;
  std::optional<std::string> state_file;
  std::optional<std::string> save_state_file;
  std::optional<std::string> plot_file;
  std::optional<PlotRange> plot_range;
  std::optional<std::string> synth_demo_file;
  std::optional<std::string> screenshot_file;
  bool bundle_snapshot = false;
  std::string bundle;
  int block_size = 512;
  SamplePrecision precision = SamplePrecision::Float64;
  bool help = false;
};

}  // namespace tamblor::render
