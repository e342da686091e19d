#include "tools/render/Renderer.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sndfile.h>

#include "tools/render/AudioFile.h"
#include "tools/render/DemoSignal.h"
#include "tools/render/GainCurveSettling.h"
#include "tools/render/Interruption.h"
#include "tools/render/LevelTrace.h"
#include "tools/render/ParameterCatalog.h"
#include "tools/render/ParameterRequest.h"
#include "tools/render/PendingFile.h"
#include "tools/render/PluginInstance.h"
#include "tools/render/PluginModule.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/RenderError.h"
#include "tools/render/RenderPlot.h"
#include "tools/render/RenderSummary.h"
#include "tools/render/SettingsText.h"
#include "tools/render/StartingValues.h"
#include "tools/render/TransferCurve.h"

namespace tamblor::render {
namespace {

// About one window per pixel column of the time plot.
constexpr int kTraceWindows = 800;

void write_bytes(const PendingFile& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream stream(file.temporary_path(), std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) throw RenderError("cannot write " + file.destination().string());
}

std::unique_ptr<PendingFile> pending_if(const std::optional<std::string>& path) {
  return path ? std::make_unique<PendingFile>(*path) : nullptr;
}

// Blocks of the input through the plug-in; the first block carries `first_changes`.
std::vector<double> process_file(PluginInstance& plugin, const std::vector<double>& input, int block,
                                 ParameterChangeList& first_changes) {
  std::vector<double> output(input.size());
  ProgressBar progress("rendering", static_cast<std::int64_t>(input.size()));
  ParameterChangeList* changes = &first_changes;
  for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t>(block)) {
    if (interrupted()) throw RenderError("interrupted; no output written");
    const std::size_t frames = std::min(static_cast<std::size_t>(block), input.size() - start);
    plugin.process(std::span(input).subspan(start, frames), std::span(output).subspan(start, frames), changes);
    changes = nullptr;
    progress.update(static_cast<std::int64_t>(start + frames));
  }
  progress.finish();
  return output;
}

}  // namespace

void render(const RenderOptions& options, std::ostream& summary_out) {
  const MonoAudio input = read_first_channel(options.input);
  if (input.format.channels > 1)
    std::cerr << "tamblor-render: " << options.input << " has " << input.format.channels
              << " channels; only the first is processed and the output is mono\n";

  PluginModule module(options.bundle);
  HostContext host;
  PluginInstance plugin(module, host);
  ParameterCatalog catalog(plugin);
  ParameterRequest request;
  apply_starting_values(options, plugin, catalog, request);
  const ParameterDescription* bypass_parameter = catalog.bypass();
  const bool bypass = request.bypass.value_or(
      bypass_parameter != nullptr && plugin.controller().getParamNormalized(bypass_parameter->id) >= 0.5);

  // Created before the work, so that a folder that cannot take them fails early.
  PendingFile audio_out(options.output);
  const auto state_out = pending_if(options.save_state_file);
  const auto plot_out = pending_if(options.plot_file);

  const int sample_rate = input.format.sample_rate;
  settle_gain_curve(plugin, request.changes, sample_rate, options.block_size, options.precision);
  ParameterChangeList bypass_change;
  if (bypass_parameter != nullptr) bypass_change.add_change(bypass_parameter->id, bypass ? 1.0 : 0.0);
  const auto started = std::chrono::steady_clock::now();
  const std::vector<double> output = process_file(plugin, input.samples, options.block_size, bypass_change);
  const std::chrono::duration<double> processing = std::chrono::steady_clock::now() - started;
  const std::vector<std::uint8_t> final_state = plugin.save_state();

  RenderSummary summary;
  summary.input = options.input;
  summary.output = options.output;
  summary.settings_text = describe_settings(catalog, plugin.controller(), request.preset_name, bypass);
  summary.seconds = static_cast<double>(input.samples.size()) / sample_rate;
  summary.sample_rate = sample_rate;
  summary.block = options.block_size;
  summary.precision_bits = options.precision == SamplePrecision::Float32 ? 32 : 64;
  summary.input_level = measure_level(input.samples);
  summary.output_level = measure_level(output);
  summary.reduction = measure_gain_reduction(input.samples, output);
  summary.processing_seconds = processing.count();

  if (plot_out) {
    PlotContent plot;
    plot.title = "Tamblor  \u00b7  " + std::filesystem::path(options.input).filename().string() + "  \u2192  " +
                 std::filesystem::path(options.output).filename().string();
    plot.settings_text = summary.settings_text;
    plot.curve = measure_transfer_curve(module, host, final_state, sample_rate, options.block_size);
    plot.trace = trace_levels(input.samples, output, sample_rate, kTraceWindows);
    plot.bypassed = bypass;
    draw_render_plot(plot_out->temporary_path(), plot);
  }
  write_mono(audio_out.temporary_path(), output, output_format_for(options.output, input.format));
  if (state_out) write_bytes(*state_out, final_state);

  for (PendingFile* file : {&audio_out, state_out.get(), plot_out.get()}) {
    if (file == nullptr) continue;
    file->commit();
    summary.written.push_back(file->destination().string());
  }
  print_summary(summary_out, summary);
}

void write_demo_input(const std::string& path) {
  const AudioFileFormat demo_format{SF_FORMAT_WAV | SF_FORMAT_PCM_24, kDemoSampleRate, 1};
  PendingFile file(path);
  write_mono(file.temporary_path(), synthesize_demo(), output_format_for(path, demo_format));
  file.commit();
}

}  // namespace tamblor::render
