// tamblor-render end to end: what the rendered audio must be for the settings given.
#include <cairo.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

#include "tests/support/TableGrid.h"
#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

// The sign is dropped, so 0.5 and -0.5 both give -6.02 dB; zero gives minus infinity.
double level_db(double amplitude) { return 20.0 * std::log10(std::abs(amplitude)); }

// The colored expander's gain for a steady level x relative to the threshold,
// read from its table: the curve at the table's grid level for x.
double table_gain(double x, double slope, double softness, double max_reduction_db, double color, double quality) {
  // x is a power ratio, not an amplitude ratio: 10 dB below the threshold is 0.1. Rounding it to
  // the table's grid first keeps the table's step size out of the comparison.
  const double grid_x = Ombra::testing::table_grid_level(x);
  const double floor_power = std::pow(10.0, max_reduction_db / 10.0);
  // Without the second term this is the distance below the threshold in dB, since -5 log10(x * x)
  // is 30 for x = 0.001. The added term stops the level from growing without end as x nears 0.
  // Dividing by slope - 1 here cancels the same factor in the next line, so the limit comes out as
  // max_reduction_db for any slope; slope must be above 1.
  const double level = -5.0 * std::log10(grid_x * grid_x + std::pow(floor_power, 2.0 / (slope - 1.0)));
  // For level 30, softness 1 and slope 2 the root is 30.02, the sum 60.02 and the gain about -30
  // dB: each dB below the threshold costs one more. Far above the threshold root and level cancel
  // and the gain nears 1. At the threshold itself the softness leaves 10^(-1/40), about -0.5 dB.
  const double gain = std::pow(10.0, (std::sqrt(softness + level * level) + level) / -40.0 * (slope - 1.0));
  // A bump centered on the threshold. With quality 0.01 it has fallen to 1/e of color at 10 dB to
  // either side.
  return gain + color * std::exp(-(quality * level * level));
}

void expect_samples_near(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                         const std::string& what) {
  // The fatal check guards the indexing below. It leaves only this helper, so the calling test
  // goes on.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  double worst = 0.0;
  // Keeping just the largest difference gives one failure message instead of one for each sample.
  for (std::size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::abs(actual[i] - expected[i]));
  EXPECT_LE(worst, tolerance) << what;
}

class RenderTest : public RenderToolTest {
 protected:
  void SetUp() override {
    // The base class creates the folder, so it has to run before the input is written.
    RenderToolTest::SetUp();
    input_ = decaying_tone();
    // The tone is already rounded to float and the default format is float WAV, so the file holds
    // input_ exactly. Tests can therefore compare a bypassed render with input_ for equality.
    write_audio(file("in.wav"), {input_});
  }
  std::string in() const { return file("in.wav"); }
  std::string out(const std::string& name) const { return file(name); }

  std::vector<double> input_;
};

// Float files carry about 7 digits; mixes of them agree to this.
constexpr double kFloatTolerance = 2e-7;

TEST_F(RenderTest, SteadyLevelFollowsTheGainCurveForTheParametersSet) {
  // A constant input at -30 dBFS settles the detector; the last sample shows the static gain.
  const double input_db = -30.0;
  // Half a second at the default 48 kHz, at an amplitude of 0.0316.
  write_audio(file("dc.wav"), {std::vector<double>(24000, std::pow(10.0, input_db / 20.0))});
  // The numbers repeat in full what the settings lead to, including the preset's own values where
  // a case leaves them alone. The last case spells its parameter in lower case, so it also needs
  // names to match regardless of case.
  struct Case {
    std::vector<std::string> sets;
    double threshold_db, slope, max_reduction_db, color, makeup_db;
  };
  // "Serial Expansion" stores Softness above its range; restored, it is 0, a softness factor of 1.
  const Case cases[] = {
      {{}, 0.0, 2.0, -60.0, 0.0, 0.0},
      {{"Threshold=-20"}, -20.0, 2.0, -60.0, 0.0, 0.0},
      {{"Slope=3"}, 0.0, 3.0, -60.0, 0.0, 0.0},
      {{"Threshold=-31", "Color=0.5"}, -31.0, 2.0, -60.0, 0.5, 0.0},
      {{"Threshold=-10", "Slope=4", "Max reduction=-20"}, -10.0, 4.0, -20.0, 0.0, 0.0},
      {{"makeup gain=10"}, 0.0, 2.0, -60.0, 0.0, 10.0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--preset", "0"};
    std::string label;
    for (const std::string& set : c.sets) {
      arguments.insert(arguments.end(), {"--set", set});
      label += set + " ";
    }
    arguments.insert(arguments.end(), {file("dc.wav"), out("dc-out.wav")});
    const std::vector<double> output = render(arguments);
    ASSERT_FALSE(output.empty()) << label;
    // Divided by 10 rather than 20, because table_gain takes a power ratio: a threshold of -20
    // puts the input 10 dB below it, and x is 0.1.
    const double x = std::pow(10.0, (input_db - c.threshold_db) / 10.0);
    // Softness factor 1 and quality 0.01 are fixed here because no case changes them. For
    // threshold -10, slope 4 and a limit of -20 dB, the slope alone would take 60 dB off; the
    // limit holds it to about 20.1, so the output is expected near -50.1 dB.
    const double expected_db =
        input_db + level_db(table_gain(x, c.slope, 1.0, c.max_reduction_db, c.color, 0.01)) + c.makeup_db;
    // 0.02 dB is about 0.2 % in amplitude.
    EXPECT_NEAR(level_db(output.back()), expected_db, 0.02) << label;
  }
}

TEST_F(RenderTest, MakeupAndMixScaleTheExpandedSignalSampleBySample) {
  // The reference for the cases below. It can stand for the pure expanded signal only because
  // preset 0 is fully wet and adds no makeup.
  const std::vector<double> expanded = render({"--preset", "0", in(), out("expanded.wav")});
  struct Case {
    std::string set;
    double makeup, wet;
  };
  const Case cases[] = {
      {"Makeup Gain=6", std::pow(10.0, 6.0 / 20.0), 1.0}, {"Dry/Wet=0", 1.0, 0.0}, {"Dry/Wet=0.25", 1.0, 0.25}};
  for (const Case& c : cases) {
    const std::vector<double> output = render({"--preset", "0", "--set", c.set, in(), out("mixed.wav")});
    // Makeup applies to the wet part alone, and the dry part is the input at the same index, so a
    // delay between the two would fail here. With Dry/Wet at 0.25 a sample is a quarter of the
    // expanded one plus three quarters of the input.
    std::vector<double> expected(expanded.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = c.wet * c.makeup * expanded[i] + (1.0 - c.wet) * input_[i];
    expect_samples_near(output, expected, kFloatTolerance * 4, c.set);
  }
}

TEST_F(RenderTest, FactoryPresetsByNameAndBySlot) {
  const std::vector<double> serial = render({"--preset", "Serial Expansion", in(), out("a.wav")});
  // Equality is exact: name, slot number and no preset at all must lead to the same settings, not
  // merely to similar audio.
  EXPECT_EQ(render({"--preset", "0", in(), out("b.wav")}), serial);
  EXPECT_EQ(render({in(), out("c.wav")}), serial) << "the plug-in starts on its first preset";
  const std::vector<double> parallel = render({"--preset", "Parallel Expansion", in(), out("d.wav")});
  EXPECT_EQ(render({"--preset", "1", in(), out("e.wav")}), parallel);
  // The two presets differ only in Dry/Wet: 1 against 0.5.
  std::vector<double> half_mix(serial.size());
  for (std::size_t i = 0; i < serial.size(); ++i) half_mix[i] = 0.5 * serial[i] + 0.5 * input_[i];
  expect_samples_near(parallel, half_mix, kFloatTolerance * 2, "Parallel Expansion");
  // If the expander passed its input through unchanged, both presets would give the input and
  // every check above would still hold. This line rules that out.
  EXPECT_NE(parallel, serial);
}

TEST_F(RenderTest, SavedStateReproducesTheRenderExactly) {
  const std::vector<std::vector<std::string>> settings = {
      {"--preset", "1", "--set", "Threshold=-12", "--set", "Color=0.3", "--set", "Attack=3", "--set", "Power=25"},
      {"--bypass"},
  };
  for (const auto& setting : settings) {
    std::vector<std::string> first = setting;
    // The first run gets its settings from options, the second only from the saved file. A setting
    // that the state failed to carry, bypass included, would show as a difference between the two
    // outputs.
    first.insert(first.end(), {"--save-state", file("saved.state"), in(), out("first.wav")});
    const std::vector<double> first_output = render(first);
    // Pins the size of the state file, so a change to what it stores has to be made knowingly.
    EXPECT_EQ(read_bytes(file("saved.state")).size(), 92u);
    render({"--state", file("saved.state"), in(), out("second.wav")});
    // Compares whole files, headers as well as samples.
    EXPECT_EQ(read_bytes(file("second.wav")), read_bytes(file("first.wav"))) << setting.front();
    if (setting.front() == "--bypass") {
      // Bypass must return the input bit for bit, which the comparison of two renders alone would
      // not show.
      EXPECT_EQ(first_output, input_);
    }
  }
}

TEST_F(RenderTest, SingleAndDoublePrecisionAgreeToFloatPrecision) {
  const std::vector<std::string> settings{"--set", "Slope=3", "--set", "Release=40", "--block", "100"};
  auto single = settings;
  single.insert(single.end(), {"--precision", "32", in(), out("single.wav")});
  auto twice = settings;
  twice.insert(twice.end(), {"--precision", "64", in(), out("double.wav")});
  const std::vector<double> single_output = render(single);
  const std::vector<double> double_output = render(twice);
  // The single precision run rounds inside the processing and the double precision run only when
  // its output is stored, so they may differ slightly but not by more than float rounding
  // explains.
  expect_samples_near(single_output, double_output, kFloatTolerance, "32 against 64 bits");
  // Agreement would mean nothing if both runs just copied the input.
  EXPECT_NE(single_output, input_);
}

TEST_F(RenderTest, EveryChannelGoesThroughItsOwnInstanceOrOneChannelAlone) {
  // The right channel is quieter and later, so a shared detector would change both.
  std::vector<double> right(input_.size(), 0.0);
  // Delayed by 4800 samples, a tenth of a second, and scaled to 0.3.
  for (std::size_t i = 4800; i < right.size(); ++i) right[i] = 0.3 * input_[i - 4800];
  write_audio(file("right.wav"), {right});
  std::vector<double> stereo;
  for (std::size_t i = 0; i < input_.size(); ++i) stereo.insert(stereo.end(), {input_[i], right[i]});
  write_audio(file("stereo.wav"), {stereo, 2});

  const std::vector<double> left_alone = render({"--preset", "0", in(), out("left.wav")});
  const std::vector<double> right_alone = render({"--preset", "0", file("right.wav"), out("right-out.wav")});
  const ToolRun result = run({"--preset", "0", file("stereo.wav"), out("stereo-out.wav")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Processing two channels separately is normal use and must not bring a warning.
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("stereo"), std::string::npos) << result.out;
  const Audio both = read_audio(out("stereo-out.wav"));
  ASSERT_EQ(both.channels, 2);
  std::vector<double> left_out, right_out;
  for (std::size_t i = 0; i + 1 < both.samples.size(); i += 2) {
    left_out.push_back(both.samples[i]);
    right_out.push_back(both.samples[i + 1]);
  }
  // Exact equality with the mono renders shows that neither channel influences the other in any
  // sample.
  EXPECT_EQ(left_out, left_alone);
  EXPECT_EQ(right_out, right_alone);

  // Channels count from 1 on the command line, so 2 is the right one. The output then has a single
  // channel.
  EXPECT_EQ(render({"--preset", "0", "--channel", "2", file("stereo.wav"), out("second.wav")}), right_alone);
  EXPECT_EQ(read_audio(out("second.wav")).channels, 1);
}

// Turns {a, b} and {c, d} into a, c, b, d. The length comes from left, so right must be at least
// as long.
std::vector<double> interleaved(const std::vector<double>& left, const std::vector<double>& right) {
  std::vector<double> frames;
  for (std::size_t i = 0; i < left.size(); ++i) frames.insert(frames.end(), {left[i], right[i]});
  return frames;
}

// Steps by two and so expects stereo frames, with channel 0 or 1. Given mono samples it returns
// every second one, which leaves the level of a steady low tone as it was.
std::vector<double> channel_of(const std::vector<double>& frames, std::size_t channel) {
  std::vector<double> samples;
  for (std::size_t i = channel; i < frames.size(); i += 2) samples.push_back(frames[i]);
  return samples;
}

TEST_F(RenderTest, LinkedChannelsShareOneGainAndEqualChannelsGiveTheMonoOutput) {
  const std::vector<double> mono = render({"--preset", "0", in(), out("mono.wav")});
  write_audio(file("equal.wav"), {interleaved(input_, input_), 2});
  const std::vector<double> equal = render({"--preset", "0", "--link", file("equal.wav"), out("equal-out.wav")});
  // Two equal channels must drive the shared detector just as one does, so the linked level may
  // not grow with the number of channels.
  EXPECT_EQ(channel_of(equal, 0), mono);
  EXPECT_EQ(channel_of(equal, 1), mono);

  // The right channel 6 dB below the left: unlinked, each channel's own
  // detector gives the quieter one more reduction; linked, the balance holds.
  std::vector<double> right(input_.size());
  std::transform(input_.begin(), input_.end(), right.begin(), [](double sample) { return 0.5 * sample; });
  write_audio(file("balanced.wav"), {interleaved(input_, right), 2});
  // Measures how far right divided by left strays from the 0.5 of the input. Samples near zero are
  // skipped, because dividing by them would blow up plain rounding errors.
  const auto worst_balance_error = [](const std::vector<double>& frames) {
    double worst = 0.0;
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2)
      if (std::abs(frames[i]) > 1e-6) worst = std::max(worst, std::abs(frames[i + 1] / frames[i] - 0.5));
    return worst;
  };
  EXPECT_LE(worst_balance_error(render({"--preset", "0", "--link", file("balanced.wav"), out("linked.wav")})), 1e-5);
  // Shows that the measure can fail. Well below the threshold, at slope 2, a channel 6 dB quieter
  // loses about 6 dB more, which moves the ratio from 0.5 towards 0.25.
  EXPECT_GT(worst_balance_error(render({"--preset", "0", file("balanced.wav"), out("unlinked.wav")})), 0.05);
}

TEST_F(RenderTest, ALoudKeyOpensTheExpanderOnAQuietInputAndASilentKeyClosesIt) {
  constexpr std::size_t kFrames = 24000;
  const auto tone = [](double amplitude) {
    std::vector<double> samples(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
      samples[i] = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * i / 48000.0);
    return samples;
  };
  // The level of the second half, after the detector has settled.
  const auto settled_db = [](const std::vector<double>& samples) {
    double energy = 0.0;
    for (std::size_t i = samples.size() / 2; i < samples.size(); ++i) energy += samples[i] * samples[i];
    // The divisor is the number of samples summed, also when the size is odd.
    return 10.0 * std::log10(energy / static_cast<double>(samples.size() - samples.size() / 2));
  };
  const std::vector<double> quiet = tone(0.003), loud = tone(0.5), silent(kFrames, 0.0);
  const std::vector<std::string> settings = {"--set", "Threshold=-20", "--set", "Max reduction=-40"};
  const auto with = [&](std::vector<std::string> arguments) {
    // Settings go in front because render takes the last argument as the output path.
    arguments.insert(arguments.begin(), settings.begin(), settings.end());
    return arguments;
  };
  for (const bool linked : {false, true}) {
    const auto file_of = [&](const std::string& name, const std::vector<double>& samples) {
      // The prefix keeps the mono and stereo versions of a signal in separate files.
      const std::string path = file((linked ? "stereo-" : "mono-") + name);
      write_audio(path, linked ? Audio{interleaved(samples, samples), 2} : Audio{samples});
      return path;
    };
    const std::string quiet_file = file_of("quiet.wav", quiet);
    const std::string loud_file = file_of("loud.wav", loud);
    const std::string silent_file = file_of("silent.wav", silent);
    std::vector<std::string> shape;
    // Passing --link together with stereo files covers the shared detector; the other round covers
    // a mono input with a mono key.
    if (linked) shape.push_back("--link");
    const auto keyed = [&](const std::string& key) {
      std::vector<std::string> arguments = with(shape);
      arguments.insert(arguments.end(), {"--key", key, quiet_file, out("keyed.wav")});
      return channel_of(render(arguments), 0);
    };
    std::vector<std::string> open_arguments = with(shape);
    open_arguments.insert(open_arguments.end(), {loud_file, out("open.wav")});
    // The gain the loud tone gets when its own level drives the detector.
    const double open_gain_db = settled_db(channel_of(render(open_arguments), 0)) - settled_db(loud);
    std::vector<std::string> unkeyed_arguments = with(shape);
    unkeyed_arguments.insert(unkeyed_arguments.end(), {quiet_file, out("unkeyed.wav")});
    const double unkeyed_db = settled_db(channel_of(render(unkeyed_arguments), 0));

    const double loud_key_db = settled_db(keyed(loud_file));
    // The quiet tone must get the loud tone's gain, since the detector hears the key and the gain
    // is applied to the input.
    EXPECT_NEAR(loud_key_db - settled_db(quiet), open_gain_db, 0.1) << "linked " << linked;
    // Without a key the quiet tone lies some 33 dB below the threshold and is pushed down by its
    // own level, so the loud key must make it more than 20 dB louder.
    EXPECT_LT(unkeyed_db, loud_key_db - 20.0) << "linked " << linked;
    // A silent key drives the reduction to its limit of 40 dB, which leaves 10 dB of room in this
    // check.
    EXPECT_LT(settled_db(keyed(silent_file)), loud_key_db - 30.0) << "linked " << linked;
  }
}

// A one-channel key keys every channel of a stereo input, linked or not: the
// output is the one the same key in both channels gives, and it differs from
// the unkeyed output.
TEST_F(RenderTest, AMonoKeyKeysBothChannelsOfAStereoInput) {
  std::vector<double> right = input_;
  for (double& sample : right) sample *= 0.5;
  write_audio(file("stereo.wav"), {interleaved(input_, right), 2});
  std::vector<double> key(input_.size());
  // A steady tone, unlike the decaying input, so a gain that follows the key differs from one that
  // follows the input.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = 0.5 * std::sin(0.01 * static_cast<double>(i));
  write_audio(file("mono-key.wav"), {key});
  write_audio(file("twice-key.wav"), {interleaved(key, key), 2});
  for (const bool linked : {false, true}) {
    // Adds the value of linked to failure messages, since both rounds run the same checks.
    SCOPED_TRACE(linked);
    const auto with = [&](std::vector<std::string> arguments) {
      // Options are put in front so the output path stays last, where render looks for it.
      arguments.insert(arguments.begin(), {"--set", "Threshold=-20"});
      if (linked) arguments.insert(arguments.begin(), "--link");
      return render(arguments);
    };
    const std::vector<double> once = with({"--key", file("mono-key.wav"), file("stereo.wav"), out("once.wav")});
    // Exact equality holds only if the one key channel reaches both detectors at full level.
    EXPECT_EQ(once, with({"--key", file("twice-key.wav"), file("stereo.wav"), out("twice.wav")}));
    // Without this a tool that ignored --key would pass the comparison above.
    EXPECT_NE(once, with({file("stereo.wav"), out("unkeyed.wav")}));
  }
}

TEST_F(RenderTest, OutputFormatFollowsTheExtensionOrTheFormatOption) {
  write_audio(file("in.flac"), {input_, 1, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
  // Whether MP3 can be written depends on the libsndfile in use, so the library is asked first and
  // the expectation at the end of the test follows its answer.
  SF_INFO mp3{0, 48000, 1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0, 0};
  const bool writes_mp3 = sf_format_check(&mp3) != 0;
  struct Case {
    std::string input;
    std::vector<std::string> options;
    std::string output;
    int format;
  };
  // The container comes from the extension in either letter case, or from --format when the
  // extension says nothing, as with named.dat. The sample type follows the input where the
  // container can hold it: 16 bits stay 16 bits, while FLAC has no float type and float input
  // becomes 24 bits. Asking for float overrides the input's type but keeps the container.
  const Case cases[] = {
      {"in.flac", {}, "same.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"in.flac", {}, "other.AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"in.wav", {}, "float-in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"in.wav", {}, "vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"in.wav", {}, "speech.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
      {"in.flac", {"--format", "wav"}, "named.dat", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"in.flac", {"--format", "float"}, "float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"in.flac", {"--float"}, "float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {file(c.input), out(c.output)});
    const ToolRun result = run(arguments);
    ASSERT_EQ(result.exit_code, 0) << c.output << ": " << result.err;
    const Audio written = read_audio(out(c.output));
    EXPECT_EQ(written.format, c.format) << c.output;
    EXPECT_EQ(written.sample_rate, 48000) << c.output;
  }
  const ToolRun as_mp3 = run({in(), out("song.mp3")});
  if (writes_mp3) {
    ASSERT_EQ(as_mp3.exit_code, 0) << as_mp3.err;
    EXPECT_EQ(read_audio(out("song.mp3")).format, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  } else {
    // Without MP3 support the extension must be refused with a message that names the problem.
    EXPECT_NE(as_mp3.err.find("cannot tell the format"), std::string::npos) << as_mp3.err;
  }
}

TEST_F(RenderTest, ClippingInAnIntegerFormatIsReportedAndFloatOutputKeepsThePeaks) {
  // Far below the threshold's reach the tone passes at unity gain; 12 dB of makeup lifts it past full scale.
  const std::vector<std::string> loud{"--preset", "0", "--set", "Threshold=-40", "--set", "Makeup Gain=12"};
  auto as_float = loud;
  as_float.insert(as_float.end(), {"--float", in(), out("loud.wav")});
  const ToolRun float_run = run(as_float);
  ASSERT_EQ(float_run.exit_code, 0) << float_run.err;
  EXPECT_EQ(float_run.err, "");
  const std::vector<double> unclipped = read_audio(out("loud.wav")).samples;
  // Counted on the float render, which keeps values past full scale. The integer run must then
  // report the same number and the same peak.
  std::int64_t beyond = 0;
  double peak = 0.0;
  for (const double sample : unclipped) {
    beyond += std::abs(sample) > 1.0;
    peak = std::max(peak, std::abs(sample));
  }
  // If nothing went past full scale there would be no message to check, so the test stops here.
  ASSERT_GT(beyond, 0);

  auto as_integer = loud;
  as_integer.insert(as_integer.end(), {in(), out("loud.flac")});
  const ToolRun integer_run = run(as_integer);
  ASSERT_EQ(integer_run.exit_code, 0) << integer_run.err;
  char expected[160];
  std::snprintf(expected, sizeof expected, "tamblor-render: %lld samples clipped in %s (peak %.1f dBFS); ",
                static_cast<long long>(beyond), out("loud.flac").c_str(), level_db(peak));
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the message. The advice that follows is checked by the next two lines.
  EXPECT_EQ(integer_run.err.rfind(expected, 0), 0u) << integer_run.err << "expected: " << expected;
  EXPECT_NE(integer_run.err.find("--float"), std::string::npos);
  EXPECT_NE(integer_run.err.find("Makeup Gain"), std::string::npos);
  // A single line break means the warning is one line and nothing else was printed beside it.
  EXPECT_EQ(std::count(integer_run.err.begin(), integer_run.err.end(), '\n'), 1) << integer_run.err;
  for (const double sample : read_audio(out("loud.flac")).samples) ASSERT_LE(std::abs(sample), 1.0);
}

// The outputs are written under hidden temporary names beside them, which
// must fit the file system's limit (255 bytes here) however long the names are.
TEST_F(RenderTest, OutputNamesAsLongAsTheFileSystemTakesAreWritten) {
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\u00e9";  // two bytes each
  // The names are 240, 255 and 254 bytes long. The accented one has only 129 characters, so a
  // length counted in characters instead of bytes would come out far too small.
  const std::string names[] = {std::string(236, 'n') + ".wav", std::string(251, 'n') + ".wav", accented + ".wav"};
  for (const std::string& name : names) {
    // The state name takes the full 255 bytes too, so both outputs meet the limit in one run.
    const std::string state = std::string(255 - 6, 's') + ".state";
    const ToolRun result = run({"--save-state", file(state), in(), file(name)});
    EXPECT_EQ(result.exit_code, 0) << name.size() << ": " << result.err;
    // The listing must match exactly, which shows that no temporary file stays behind and that
    // neither output was written under a shortened name.
    std::vector<std::string> expected{"in.wav", name, state};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_listing(), expected) << name.size();
    EXPECT_EQ(read_audio(file(name)).samples.size(), input_.size()) << name.size();
    // The next round compares the whole folder again, so this round's outputs have to go.
    std::filesystem::remove(file(name));
    std::filesystem::remove(file(state));
  }
}

// A broken file with NaN and infinite samples still renders: what the
// plug-in made of them is written as 0, both counts are reported, and the
// summary's figures stay numbers.
TEST_F(RenderTest, NonFiniteInputSamplesAreCountedAndTheirNonFiniteOutputIsWrittenAsZero) {
  std::vector<double> broken = input_;
  // Two neighboring infinities of opposite sign and a lone NaN further on.
  const std::size_t bad[] = {1000, 1001, 5000};
  broken[bad[0]] = std::numeric_limits<double>::infinity();
  broken[bad[1]] = -std::numeric_limits<double>::infinity();
  broken[bad[2]] = std::numeric_limits<double>::quiet_NaN();
  write_audio(file("broken.wav"), {broken});
  // Float samples as the input's, and integers, which clip what is beyond full scale.
  for (const char* output : {"out.wav", "out.flac"}) {
    const ToolRun result = run({"--plot", file("plot.png"), file("broken.wav"), file(output)});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The whole text is compared. Three bad output samples for three bad input samples means that
    // none of them lingers in the detector and spoils later ones, and for FLAC it also means that
    // they are not reported as clipped.
    EXPECT_EQ(result.err,
              "tamblor-render: 3 samples of the input were not finite (NaN or infinite), measured as 0; "
              "3 samples of the output were not finite, written as 0 to " +
                  file(output).string() + "\n");
    const std::vector<double> rendered = read_audio(file(output)).samples;
    ASSERT_EQ(rendered.size(), broken.size());
    EXPECT_TRUE(std::all_of(rendered.begin(), rendered.end(), [](double sample) { return std::isfinite(sample); }));
    // The zeros must sit where the bad samples were, so the output stays aligned with the input.
    for (const std::size_t index : bad) EXPECT_EQ(rendered[index], 0.0) << index;
    // The lower-case spellings are those in which printf and streams print such values.
    for (const char* word : {"nan", "inf"}) EXPECT_EQ(result.out.find(word), std::string::npos) << result.out;
  }
}

TEST_F(RenderTest, HelpListsEveryParameterAsSetTakesItWithItsRangeAndThePresets) {
  const ToolRun help = run({"--help"});
  ASSERT_EQ(help.exit_code, 0) << help.err;
  for (const char* option : {"  --link ", "  --key FILE "})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // Reads the parameter list out of the help text itself, so the test follows the tool's own names
  // and ranges. The first line taken is the heading, and the list ends at the first empty line.
  std::istringstream lines(help.out.substr(help.out.find("Parameters (--set")));
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> lowest{"--preset", "0"}, highest{"--preset", "0"};
  std::size_t parameters = 0;
  while (std::getline(lines, line) && !line.empty()) {
    // "  NAME  MIN to MAX [UNIT]", the name and the range apart by two spaces or more.
    const std::size_t gap = line.find("  ", 2);
    ASSERT_NE(gap, std::string::npos) << line;
    const std::string name = line.substr(2, gap - 2);
    std::istringstream range(line.substr(gap));
    std::string minimum, to, maximum;
    // The unit, where there is one, is left unread.
    range >> minimum >> to >> maximum;
    ASSERT_EQ(to, "to") << line;
    lowest.insert(lowest.end(), {"--set", name + "=" + minimum});
    highest.insert(highest.end(), {"--set", name + "=" + maximum});
    ++parameters;
  }
  // Guards the loop above, which would pass without checking anything if the list were empty.
  EXPECT_EQ(parameters, 12u) << help.out;
  // The line break and indent in the search make sure that the title starts a line of the list
  // instead of turning up in running text.
  for (const std::string title : {"Power", "Max reduction", "Makeup Gain", "Dry/Wet"})
    EXPECT_NE(help.out.find("\n  " + title + " "), std::string::npos) << title;
  EXPECT_NE(help.out.find("-40 to 0 dB"), std::string::npos) << help.out;

  // Every name and both ends of every range are taken as listed.
  for (auto* arguments : {&lowest, &highest}) {
    // All lowest values go into one run and all highest into another, so the extremes are also
    // tried together.
    arguments->insert(arguments->end(), {in(), out("ends.wav")});
    const ToolRun result = run(*arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
  }
  // Searching only from this heading on keeps a name mentioned elsewhere in the help from
  // counting.
  const std::string presets = help.out.substr(help.out.find("Factory presets"));
  for (const std::string name : {"Serial Expansion", "Parallel Expansion", "Dialogue Noise Floor", "Drum Bleed",
                                 "Gentle Expansion", "Tight Gate"}) {
    EXPECT_NE(presets.find(name), std::string::npos) << presets;
    EXPECT_EQ(run({"--preset", name, in(), out("preset.wav")}).exit_code, 0) << name;
  }
}

TEST_F(RenderTest, PlotAndSummaryDescribeTheRender) {
  const ToolRun result = run({"--preset", "0", "--plot", file("plot.png"), in(), out("plotted.wav")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  for (const char* line : {"peak", "RMS", "gain reduction", "real-time factor"})
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
  // cairo reports a missing or broken file through the surface's status, not through a null
  // pointer, so the status is checked before the size.
  cairo_surface_t* png = cairo_image_surface_create_from_png(file("plot.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1600);
  EXPECT_EQ(cairo_image_surface_get_height(png), 760);
  cairo_surface_destroy(png);
}

// What the README tells a new user: the render examples, pasted after
// `make demo`, run; the knob table's names are the parameters --set takes.
TEST_F(RenderTest, ReadmeExamplesRunOnTheDemoInputAndItsKnobNamesAreTheParameters) {
  std::ifstream readme(TAMBLOR_README);
  ASSERT_TRUE(readme.good()) << TAMBLOR_README;
  std::vector<std::string> examples;
  std::vector<std::string> knobs;
  bool in_knob_table = false;
  for (std::string line; std::getline(readme, line);) {
    // An example is a line that starts with "$R ". A trailing remark, set off by two spaces and a
    // hash sign, is cut; without one the search finds nothing and the whole line is kept.
    if (line.starts_with("$R ")) examples.push_back(line.substr(0, line.find("  #")));
    // The heading row opens the table and the first line without a leading bar closes it. Heading
    // and rule rows are skipped on the line after next.
    if (line.starts_with("| knob |")) in_knob_table = true;
    if (in_knob_table && !line.starts_with("|")) in_knob_table = false;
    if (!in_knob_table || line.starts_with("| knob") || line.starts_with("|---")) continue;
    // Takes the first cell without its bar and spaces. One cell can name several knobs: "| A, B |
    // text" gives "A, B".
    std::istringstream names(line.substr(2, line.find(" |", 2) - 2));
    // starts_with yields 0 or 1, so a name loses the one space that follows a comma.
    for (std::string name; std::getline(names, name, ',');) knobs.push_back(name.substr(name.starts_with(" ")));
  }
  // If the README's layout changed so that nothing was recognized, the loops below would pass on
  // empty lists. These counts stop that.
  ASSERT_GE(examples.size(), 4u);
  ASSERT_EQ(knobs.size(), 11u);

  // Defines R and makes the demo input the examples refer to. The steps are joined with &&, so a
  // failing one also fails the example. Each example gets a new shell but the same folder.
  const std::string setup = "cd '" + file("").string() + "' && R='" + TAMBLOR_RENDER_TOOL +
                            "' && mkdir -p out && $R --synth-demo out/demo-input.wav >/dev/null && ";
  for (const std::string& example : examples) {
    const ToolRun result = run_program("bash", {"-c", setup + example});
    EXPECT_EQ(result.exit_code, 0) << example << "\n" << result.err;
  }
  const ToolRun help = run({"--help"});
  // The two spaces after the name end it, so a knob that is only the first part of a longer
  // parameter name does not match.
  for (const std::string& knob : knobs) EXPECT_NE(help.out.find("\n  " + knob + "  "), std::string::npos) << knob;
}

// A long file of short bursts: the level plot must still reach the bursts'
// level, though one pixel column spans several times a burst's length.
TEST_F(RenderTest, LevelPlotKeepsShortPeaksOfALongFile) {
  constexpr int kRate = 8000;
  constexpr std::size_t kBurst = 80;  // 10 ms, one level window
  std::vector<double> bursts(static_cast<std::size_t>(kRate) * 30);
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    // A burst begins one second into every three, which makes ten in 30 seconds. At 8 kHz that is
    // samples 8000 to 8079 of each 24000.
    const bool in_burst = i % (kRate * 3) >= kRate && i % (kRate * 3) < kRate + kBurst;
    // 80 samples hold ten full cycles of 1 kHz, so the RMS over a burst is 0.5 divided by the root
    // of 2. Between bursts a repeatable pattern stays within 0.001, at least 50 dB lower.
    bursts[i] =
        in_burst ? 0.5 * std::sin(2 * std::numbers::pi * 1000.0 * i / kRate) : 1e-3 * ((i * 7919) % 13 - 6.0) / 6.0;
  }
  write_audio(file("bursts.wav"), {bursts, 1, kRate});
  // Bypass keeps the output equal to the input, so the height expected in the plot follows from
  // the signal alone.
  const ToolRun result = run({"--bypass", "--plot", file("plot.png"), file("bursts.wav"), out("bursts-out.wav")});
  ASSERT_EQ(result.exit_code, 0) << result.err;

  // The output level's ink (orange) in the levels chart: 760..1560 across, 130..460 down, 0 to -100 dB.
  cairo_surface_t* png = cairo_image_surface_create_from_png(file("plot.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const unsigned char* pixels = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  int top_row = -1;
  // Goes from the top down and stops at the first row with matching ink, which is the highest
  // level drawn. Starting one pixel inside the chart avoids its frame.
  for (int y = 131; y < 460 && top_row < 0; ++y) {
    for (int x = 761; x < 1560; ++x) {
      // The stride counts bytes while x counts pixels, so the row offset is added before the cast.
      // Each pixel is one 32-bit value with red in bits 16 to 23 and blue in the lowest 8.
      const auto* pixel = reinterpret_cast<const std::uint32_t*>(pixels + y * stride) + x;
      const int red = (*pixel >> 16) & 0xff;
      const int blue = *pixel & 0xff;
      // In grays red and blue are equal, so grid lines and text drawn in gray cannot match.
      if (red - blue > 60) {
        top_row = y;
        break;
      }
    }
  }
  // The pixel data belongs to the surface and may not be read after this.
  cairo_surface_destroy(png);
  const double burst_db = 20.0 * std::log10(0.5 / std::sqrt(2.0));  // RMS of the burst: -9 dB
  // 100 dB take 330 rows, 3.3 rows per dB, so -9.03 dB lies near row 159.8. The tolerance of 4
  // rows is about 1.2 dB, and a plot without the ink leaves -1 and fails.
  const double expected_row = 130.0 + (0.0 - burst_db) / 100.0 * 330.0;
  EXPECT_NEAR(top_row, expected_row, 4.0) << "the plot's highest level is " << -(top_row - 130) / 3.3 << " dB";
}

}  // namespace
}  // namespace tamblor::render::testing
