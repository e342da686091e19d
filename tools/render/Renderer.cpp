/*
 * Turns one set of options into a rendered audio file and, on request, a plot and a saved plug-in
 * state. The input, the options and the key are checked first; then a lead plug-in instance is
 * configured and settled, and its state is copied to the instances for the other channels. The
 * audio streams through them block by block while meters, tracer and writer see the same samples.
 * The state saved after the stream feeds the plot, the warning and the state file. Outputs are
 * built under temporary paths and committed together at the end, so a failure before that point
 * commits nothing.
 */
#include "tools/render/Renderer.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <iterator>
#include <optional>
#include <sndfile.h>
#include <utility>

#include "tools/render/AudioFile.h"
#include "tools/render/Decibels.h"
#include "tools/render/DemoSignal.h"
#include "tools/render/FileIdentity.h"
#include "tools/render/GainCurveSettling.h"
#include "tools/render/Interruption.h"
#include "tools/render/LevelTrace.h"
#include "tools/render/NonFiniteSamples.h"
#include "tools/render/NumberText.h"
#include "tools/render/OutputFormat.h"
#include "tools/render/ParameterCatalog.h"
#include "tools/render/ParameterRequest.h"
#include "tools/render/PendingFile.h"
#include "tools/render/PluginInstance.h"
#include "tools/render/PluginModule.h"
#include "tools/render/ReductionWarning.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/RenderError.h"
#include "tools/render/RenderPlot.h"
#include "tools/render/RenderSummary.h"
#include "tools/render/SettingsText.h"
#include "tools/render/StartingValues.h"
#include "tools/render/TransferCurve.h"

namespace tamblor::render {
namespace {

// About one column per pixel of the time plot.
constexpr int kTraceColumns = 800;

// The stream is closed before it is tested, because buffered bytes may reach the disk only then
// and a full disk would go unnoticed. The error names the destination, the name the user gave, not
// the temporary path.
void write_bytes(const PendingFile& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream stream(file.temporary_path(), std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) throw RenderError("cannot write " + file.destination().string());
}

// Null stands for an option that was not given; the caller tests the pointer before it builds or
// commits that output.
std::unique_ptr<PendingFile> pending_if(const std::optional<std::string>& path) {
  return path ? std::make_unique<PendingFile>(*path) : nullptr;
}

// An output renamed into place over the input would destroy it: the same file
// under another name (./in.wav, a link) is refused like the same name.
void refuse_to_replace_input(const std::string& input, const std::optional<std::string>& output) {
  // With an error code, equivalent() returns false instead of throwing when the output does not
  // exist yet, so a new file name passes.
  std::error_code error;
  if (output && std::filesystem::equivalent(input, *output, error))
    throw RenderError(*output + " is the input file " + input + "; give the output another name");
}

// Outputs are renamed into place one after another, so two of them naming
// one file would leave only the last.
void refuse_clashing_outputs(const RenderOptions& options) {
  const std::pair<const char*, std::optional<std::string>> outputs[] = {
      {"OUTPUT", options.output}, {"--plot", options.plot_file}, {"--save-state", options.save_state_file}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    // Starting at i + 1 compares each pair once and never an output with itself: OUTPUT with
    // --plot, OUTPUT with --save-state, --plot with --save-state. Options that were not given are
    // skipped.
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const auto& [first_option, first] = outputs[i];
      const auto& [second_option, second] = outputs[j];
      if (first && second && same_file(*first, *second))
        throw RenderError(std::string(first_option) + " " + *first + " and " + second_option + " " + *second +
                          " are the same file; give each output its own name");
    }
  }
}

// The settling probe and the plot run the plug-in for a few hundred
// milliseconds of audio per step, so their work grows with the rate: about a
// second at the highest rate taken. Beyond it a header is broken, not a
// recording, and would keep the tool busy for hours.
constexpr int kHighestSampleRate = 10'000'000;

void refuse_absurd_rate(const std::string& input, int sample_rate) {
  if (sample_rate > kHighestSampleRate)
    throw RenderError(input + " claims a sample rate of " + std::to_string(sample_rate) +
                      " Hz; tamblor-render takes rates up to " + std::to_string(kHighestSampleRate) + " Hz");
}

std::string channels_text(int count) { return std::to_string(count) + (count == 1 ? " channel" : " channels"); }

// The input's channels that are processed, from 0.
std::vector<int> processed_channels(const RenderOptions& options, int channels) {
  if (options.channel) {
    if (*options.channel > channels)
      throw RenderError("--channel " + std::to_string(*options.channel) + ": " + options.input + " has " +
                        channels_text(channels));
    // The option counts channels from 1 and the list from 0, so --channel 2 gives {1}.
    return {*options.channel - 1};
  }
  std::vector<int> all(static_cast<std::size_t>(channels));
  for (int channel = 0; channel < channels; ++channel) all[static_cast<std::size_t>(channel)] = channel;
  return all;
}

struct StreamMeasurements {
  LevelMeter input;
  LevelMeter output;
  ReductionMeter reduction;
  // Time spent inside process_frames alone, summed over all instances; reading, metering and
  // writing are left out, so the real-time factor describes the plug-in.
  std::chrono::duration<double> processing{};
  // Measured, and written, as 0.
  std::int64_t non_finite_input = 0;
  std::int64_t non_finite_output = 0;
};

// The processed channels of an input, or of its key, a block at a time.
class ChannelReader {
 public:
  // Both the reader and the channel list are kept by reference and must outlive this object. The
  // file block has room for all channels of the file, the other block for the chosen ones.
  ChannelReader(AudioReader& reader, const std::vector<int>& channels, std::size_t frames_per_block)
      : reader_(reader),
        channels_(channels),
        file_block_(frames_per_block * static_cast<std::size_t>(reader.format().channels)),
        block_(frames_per_block * channels.size()) {}

  // The next frames of the processed channels, interleaved; empty at the end.
  std::span<const double> read() {
    const auto file_channels = static_cast<std::size_t>(reader_.format().channels);
    const std::size_t count = channels_.size();
    const std::size_t frames = reader_.read(file_block_);
    // Picks the chosen channels out of each frame. With six channels in the file and the list {1},
    // frame 2 is taken from index 2 * 6 + 1 = 13 and stored at index 2. A channel may be listed
    // more than once, which is how a one-channel key is spread.
    for (std::size_t frame = 0; frame < frames; ++frame)
      for (std::size_t c = 0; c < count; ++c)
        block_[frame * count + c] = file_block_[frame * file_channels + static_cast<std::size_t>(channels_[c])];
    // The span points into block_, so its samples last only until the next read().
    return std::span(block_).first(frames * count);
  }

 private:
  AudioReader& reader_;
  const std::vector<int>& channels_;
  std::vector<double> file_block_;
  std::vector<double> block_;
};

// The file through the plug-ins, each taking the next plugin->channels() of
// the processed channels, a block at a time; the first block carries
// `first_changes`. The key, when given, is read alongside.
void stream_through(AudioReader& reader, AudioReader* key_reader, const std::vector<int>& channels,
                    const std::vector<std::unique_ptr<PluginInstance>>& plugins, int block,
                    vst3::host::ParameterChanges& first_changes, AudioWriter& writer, LevelTracer& tracer,
                    StreamMeasurements& measured, const std::string& key_path) {
  const auto frames_per_block = static_cast<std::size_t>(block);
  const std::size_t count = channels.size();
  ChannelReader input_channels(reader, channels, frames_per_block);
  // A one-channel key keys every processed channel.
  const std::vector<int> key_channel_list =
      key_reader != nullptr && key_reader->format().channels == 1 ? std::vector<int>(count, 0) : channels;
  std::optional<ChannelReader> key_channels;
  // This reader refers to key_channel_list, which is why the list is a local variable of the whole
  // function. For a stereo render with a one-channel key it is {0, 0}, and each key sample appears
  // twice per frame.
  if (key_reader != nullptr) key_channels.emplace(*key_reader, key_channel_list, frames_per_block);
  std::vector<double> output_block(frames_per_block * count);
  std::vector<double> plugin_in(frames_per_block * count);
  std::vector<double> plugin_key(key_reader != nullptr ? frames_per_block * count : 0);
  std::vector<double> plugin_out(frames_per_block * count);
  ProgressBar progress("rendering", reader.frames());
  vst3::host::ParameterChanges* changes = &first_changes;
  std::int64_t done = 0;
  while (true) {
    const std::span<const double> input = input_channels.read();
    if (input.empty()) break;
    stop_if_interrupted();
    const std::size_t frames = input.size() / count;
    std::span<const double> key;
    if (key_channels) {
      key = key_channels->read();
      // Both spans hold the same number of channels per frame, so equal sizes mean equal frames.
      // The copy loop below indexes the key with the input's positions and would run past a
      // shorter key block.
      if (key.size() != input.size()) throw RenderError("--key " + key_path + " ended before the input");
    }
    // First processed channel of the current plug-in. Two one-channel instances on a stereo input
    // start at 0 and 1; a linked two-channel instance starts at 0 and takes both. The widths must
    // add up to count, or channels are left unprocessed or indexed out of range.
    std::size_t first = 0;
    for (const auto& plugin : plugins) {
      const auto width = static_cast<std::size_t>(plugin->channels());
      for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t c = 0; c < width; ++c) {
          plugin_in[frame * width + c] = input[frame * count + first + c];
          if (!key.empty()) plugin_key[frame * width + c] = key[frame * count + first + c];
        }
      }
      const auto started = std::chrono::steady_clock::now();
      plugin->process_frames(std::span(plugin_in).first(frames * width),
                             std::span(plugin_key).first(key.empty() ? 0 : frames * width),
                             std::span(plugin_out).first(frames * width), changes);
      measured.processing += std::chrono::steady_clock::now() - started;
      for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t c = 0; c < width; ++c) output_block[frame * count + first + c] = plugin_out[frame * width + c];
      first += width;
    }
    // Cleared after the loop over the plug-ins, not inside it, so that every instance receives the
    // first block's changes and later blocks carry none.
    changes = nullptr;
    // The plug-in had the input as it was; the copy below is what is measured.
    std::copy(input.begin(), input.end(), plugin_in.begin());
    // plugin_in is free for reuse here since all plug-ins have run. It now holds every processed
    // channel interleaved, in the same layout as output_block, as the sample-by-sample comparison
    // requires.
    const auto measured_input = std::span(plugin_in).first(input.size());
    const auto output = std::span(output_block).first(input.size());
    // Zeroing comes before the writer, meters and tracer, because one NaN added to a running sum
    // would make the whole result NaN. The counts are kept for the message at the end.
    measured.non_finite_input += zero_non_finite(measured_input);
    measured.non_finite_output += zero_non_finite(output);
    writer.write(output);
    measured.input.add(measured_input);
    measured.output.add(output);
    measured.reduction.add(measured_input, output);
    tracer.add(measured_input, output);
    done += static_cast<std::int64_t>(frames);
    progress.update(done);
  }
  progress.finish();
}

// A key is read like the input: its rate, length and channels must be the
// input's, or it has one channel for all of them.
std::unique_ptr<AudioReader> open_key(const RenderOptions& options, const AudioReader& input) {
  if (!options.key_file) return nullptr;
  auto key = std::make_unique<AudioReader>(*options.key_file);
  const std::string named = "--key " + *options.key_file + " ";
  const AudioFileFormat& wanted = input.format();
  if (key->format().sample_rate != wanted.sample_rate)
    throw RenderError(named + "has a sample rate of " + std::to_string(key->format().sample_rate) + " Hz; " +
                      options.input + " has " + std::to_string(wanted.sample_rate) + " Hz");
  if (key->format().channels != wanted.channels && key->format().channels != 1)
    throw RenderError(named + "has " + channels_text(key->format().channels) + "; " + options.input + " has " +
                      std::to_string(wanted.channels));
  // The rates are known to be equal by now, so equal frame counts also mean equal durations.
  if (key->frames() != input.frames())
    throw RenderError(named + "is " + std::to_string(key->frames()) + " frames long; " + options.input + " is " +
                      std::to_string(input.frames()));
  return key;
}

void refuse_unlinkable(const RenderOptions& options, std::size_t channels) {
  // The count is of processed channels, not of channels in the file: --link together with
  // --channel is refused even for a stereo file.
  if (options.link && channels != 2)
    throw RenderError("--link renders a stereo input; " + options.input + " has " +
                      channels_text(static_cast<int>(channels)));
}

std::string samples_text(std::int64_t count) { return std::to_string(count) + (count == 1 ? " sample" : " samples"); }

const char* were(std::int64_t count) { return count == 1 ? "was" : "were"; }

// One line for both counts; the summary's figures are finite either way.
void report_non_finite(const StreamMeasurements& measured, const std::string& output) {
  std::string report;
  if (measured.non_finite_input > 0)
    report = samples_text(measured.non_finite_input) + " of the input " + were(measured.non_finite_input) +
             " not finite (NaN or infinite), measured as 0";
  if (measured.non_finite_output > 0) {
    if (!report.empty()) report += "; ";
    report += samples_text(measured.non_finite_output) + " of the output " + were(measured.non_finite_output) +
              " not finite, written as 0 to " + output;
  }
  if (!report.empty()) std::cerr << "tamblor-render: " << report << "\n";
}

// The frames --plot-range asks for; a range that ends after the input is cut
// there, one that starts after it is refused.
FrameSpan traced_frames(const RenderOptions& options, int sample_rate, std::int64_t frames) {
  if (!options.plot_range) return {};
  const PlotRange& range = *options.plot_range;
  const double seconds = static_cast<double>(frames) / sample_rate;
  if (range.start_seconds >= seconds)
    throw RenderError("--plot-range starts at " + number_text(range.start_seconds) + " s, after the end of " +
                      options.input + " (" + number_text(seconds) + " s)");
  // Seconds are rounded to the nearest frame. At 48000 Hz, a range from 1.5 s to 20 s on a 10 s
  // input gives 72000 and min(480000, 960000) = 480000.
  return {std::llround(range.start_seconds * sample_rate),
          std::min<std::int64_t>(frames, std::llround(range.end_seconds * sample_rate))};
}

void report_clipping(const Clipping& clipping, const std::string& output) {
  if (clipping.samples == 0) return;
  std::cerr << "tamblor-render: " << samples_text(clipping.samples) << " clipped in " << output << " (peak "
            << format_db(amplitude_to_db(clipping.peak))
            << " dBFS); write 32-bit float with --float or --format float, or lower Makeup Gain\n";
}

}  // namespace

void render(const RenderOptions& options, std::ostream& summary_out) {
  // These checks come before any output is created. The plain output path is wrapped in an
  // optional so that all three elements of the list have one type.
  for (const auto& output : {std::optional(options.output), options.plot_file, options.save_state_file})
    refuse_to_replace_input(options.input, output);
  refuse_clashing_outputs(options);
  AudioReader reader(options.input);
  const int sample_rate = reader.format().sample_rate;
  refuse_absurd_rate(options.input, sample_rate);
  const std::vector<int> channels = processed_channels(options, reader.format().channels);
  const int channel_count = static_cast<int>(channels.size());
  refuse_unlinkable(options, channels.size());
  const std::unique_ptr<AudioReader> key_reader = open_key(options, reader);
  const InstanceShape shape{options.link, key_reader != nullptr};
  // A linked render uses one instance for both channels; otherwise each processed channel gets its
  // own.
  const std::size_t instance_count = options.link ? 1 : channels.size();
  const AudioFileFormat output_format =
      choose_output_format(options.output, options.output_format, reader.format(), channel_count);

  // The module and the host are declared before the instances that use them; locals are destroyed
  // in reverse order, so the instances go first.
  PluginModule module(options.bundle);
  HostContext host;
  std::vector<std::unique_ptr<PluginInstance>> plugins;
  plugins.push_back(std::make_unique<PluginInstance>(module, host, shape));
  // The reference stays valid when the vector grows later, since the vector moves only the
  // pointers and not the instances they own.
  PluginInstance& lead = *plugins.front();
  ParameterCatalog catalog(lead);
  ParameterRequest request;
  apply_starting_values(options, lead, catalog, request);
  const ParameterDescription* bypass_parameter = catalog.bypass();
  // An explicit request wins. Without one, the controller's current value counts as on from 0.5
  // upwards, and a plug-in without a bypass parameter counts as not bypassed.
  const bool bypass = request.bypass.value_or(bypass_parameter != nullptr &&
                                              lead.controller().getParamNormalized(bypass_parameter->id) >= 0.5);

  // Created before the work, so that a folder that cannot take them fails early.
  PendingFile audio_out(options.output);
  const auto state_out = pending_if(options.save_state_file);
  const auto plot_out = pending_if(options.plot_file);

  // Must run before save_state() below: the requested changes are handed to the lead instance
  // here, and the copies receive them only through its state.
  settle_gain_curve(lead, request.changes, sample_rate, options.block_size, options.precision);
  // The other channels' instances start from the settings the first one settled on.
  const std::vector<std::uint8_t> starting_state = lead.save_state();
  while (plugins.size() < instance_count) {
    plugins.push_back(std::make_unique<PluginInstance>(module, host, shape));
    plugins.back()->restore_state(starting_state);
    vst3::host::ParameterChanges no_changes;
    settle_gain_curve(*plugins.back(), no_changes, sample_rate, options.block_size, options.precision);
  }
  vst3::host::ParameterChanges bypass_change;
  // Sent with the first streamed block, after settling, and also when the value is 0.0, so that
  // each instance is told its bypass state explicitly. Without a bypass parameter the list stays
  // empty.
  if (bypass_parameter != nullptr) bypass_change.add(bypass_parameter->id, 0, bypass ? 1.0 : 0.0);

  AudioWriter writer(audio_out.temporary_path(), output_format);
  LevelTracer tracer(sample_rate, reader.frames(), channel_count, kTraceColumns,
                     traced_frames(options, sample_rate, reader.frames()));
  StreamMeasurements measured;
  stream_through(reader, key_reader.get(), channels, plugins, options.block_size, bypass_change, writer, tracer,
                 measured, options.key_file.value_or(""));
  // Closed before the commit below, so that the audio file is complete under its temporary path
  // when it is moved.
  writer.close();
  const std::vector<std::uint8_t> final_state = lead.save_state();

  RenderSummary summary;
  summary.input = options.input;
  summary.output = options.output;
  summary.settings_text = describe_settings(catalog, lead.controller(), request.preset_name, bypass);
  // The meter is fed interleaved samples of all processed channels, hence both divisions: 96000
  // samples in two channels at 48000 Hz are 1 s.
  summary.seconds = static_cast<double>(measured.input.samples()) / channel_count / sample_rate;
  summary.sample_rate = sample_rate;
  summary.channels = channel_count;
  summary.block = options.block_size;
  summary.precision_bits = options.precision == SamplePrecision::Float32 ? 32 : 64;
  summary.input_level = measured.input.level();
  summary.output_level = measured.output.level();
  summary.reduction = measured.reduction.reduction();
  summary.processing_seconds = measured.processing.count();
  // A state that does not decode yields no settings, and the warning is then left out without
  // failing the render.
  if (const auto settings = decode_settings(final_state))
    if (auto warning = floor_overshoot_warning(summary.reduction.largest_db, *settings))
      summary.warnings.push_back(std::move(*warning));

  if (plot_out) {
    PlotContent plot;
    plot.title = "Tamblor  \u00b7  " + std::filesystem::path(options.input).filename().string() + "  \u2192  " +
                 std::filesystem::path(options.output).filename().string();
    plot.settings_text = summary.settings_text;
    // The curve is measured from the saved state, not on the instances that rendered the audio, so
    // it shows the settings the render ended with.
    plot.curve = measure_transfer_curve(module, host, final_state, sample_rate, options.block_size);
    plot.trace = tracer.finish();
    plot.bypassed = bypass;
    draw_render_plot(plot_out->temporary_path(), plot);
  }
  if (state_out) write_bytes(*state_out, final_state);

  // The last check before the first commit. Everything that can take long, the plot included, is
  // done by now, and an interruption caught here leaves no output committed.
  stop_if_interrupted();
  // The entries for outputs that were not requested are null. A path is listed as written only
  // after its own commit has returned.
  for (PendingFile* file : {&audio_out, state_out.get(), plot_out.get()}) {
    if (file == nullptr) continue;
    file->commit();
    summary.written.push_back(file->destination().string());
  }
  end_interruptible_work();
  report_non_finite(measured, options.output);
  report_clipping(writer.clipping(), options.output);
  print_summary(summary_out, summary);
}

void write_demo_input(const std::string& path) {
  // One channel of 24-bit WAV serves as the source format from which choose_output_format works,
  // with no format requested; the path can still lead to another file type.
  const AudioFileFormat demo_format{SF_FORMAT_WAV | SF_FORMAT_PCM_24, kDemoSampleRate, 1};
  PendingFile file(path);
  AudioWriter writer(file.temporary_path(), choose_output_format(path, {}, demo_format, 1));
  writer.write(synthesize_demo());
  // The same order as in render(): close the file, check for an interruption, then commit.
  writer.close();
  stop_if_interrupted();
  file.commit();
  end_interruptible_work();
}

}  // namespace tamblor::render
