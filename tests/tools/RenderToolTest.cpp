// tamblor-render end to end: what the rendered audio must be for the settings given.
#include <cairo.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

double level_db(double amplitude) { return 20.0 * std::log10(std::abs(amplitude)); }

// The colored expander's gain for a steady level x relative to the threshold,
// read from its table: the grid point at or below x, 1024 points per unit.
double table_gain(double x, double slope, double softness, double max_reduction_db, double color, double quality) {
  const double grid_x = std::floor(x * 1024.0) / 1024.0;
  const double floor_power = std::pow(10.0, max_reduction_db / 10.0);
  const double level = -5.0 * std::log10(grid_x * grid_x + std::pow(floor_power, 2.0 / (slope - 1.0)));
  const double gain = std::pow(10.0, (std::sqrt(softness + level * level) + level) / -40.0 * (slope - 1.0));
  return gain + color * std::exp(-(quality * level * level));
}

void expect_samples_near(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                         const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  double worst = 0.0;
  for (std::size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::abs(actual[i] - expected[i]));
  EXPECT_LE(worst, tolerance) << what;
}

class RenderTest : public RenderToolTest {
 protected:
  void SetUp() override {
    RenderToolTest::SetUp();
    input_ = decaying_tone();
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
  write_audio(file("dc.wav"), {std::vector<double>(24000, std::pow(10.0, input_db / 20.0))});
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
    const double x = std::pow(10.0, (input_db - c.threshold_db) / 10.0);
    const double expected_db =
        input_db + level_db(table_gain(x, c.slope, 1.0, c.max_reduction_db, c.color, 0.01)) + c.makeup_db;
    EXPECT_NEAR(level_db(output.back()), expected_db, 0.02) << label;
  }
}

TEST_F(RenderTest, MakeupAndMixScaleTheExpandedSignalSampleBySample) {
  const std::vector<double> expanded = render({"--preset", "0", in(), out("expanded.wav")});
  struct Case {
    std::string set;
    double makeup, wet;
  };
  const Case cases[] = {{"Makeup Gain=6", std::pow(10.0, 6.0 / 20.0), 1.0}, {"Dry/Wet=0", 1.0, 0.0},
                        {"Dry/Wet=0.25", 1.0, 0.25}};
  for (const Case& c : cases) {
    const std::vector<double> output = render({"--preset", "0", "--set", c.set, in(), out("mixed.wav")});
    std::vector<double> expected(expanded.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = c.wet * c.makeup * expanded[i] + (1.0 - c.wet) * input_[i];
    expect_samples_near(output, expected, kFloatTolerance * 4, c.set);
  }
}

TEST_F(RenderTest, FactoryPresetsByNameAndBySlot) {
  const std::vector<double> serial = render({"--preset", "Serial Expansion", in(), out("a.wav")});
  EXPECT_EQ(render({"--preset", "0", in(), out("b.wav")}), serial);
  EXPECT_EQ(render({in(), out("c.wav")}), serial) << "the plug-in starts on its first preset";
  const std::vector<double> parallel = render({"--preset", "Parallel Expansion", in(), out("d.wav")});
  EXPECT_EQ(render({"--preset", "1", in(), out("e.wav")}), parallel);
  // The two presets differ only in Dry/Wet: 1 against 0.5.
  std::vector<double> half_mix(serial.size());
  for (std::size_t i = 0; i < serial.size(); ++i) half_mix[i] = 0.5 * serial[i] + 0.5 * input_[i];
  expect_samples_near(parallel, half_mix, kFloatTolerance * 2, "Parallel Expansion");
  EXPECT_NE(parallel, serial);
}

TEST_F(RenderTest, SavedStateReproducesTheRenderExactly) {
  const std::vector<std::vector<std::string>> settings = {
      {"--preset", "1", "--set", "Threshold=-12", "--set", "Color=0.3", "--set", "Attack=3", "--set", "Power=25"},
      {"--bypass"},
  };
  for (const auto& setting : settings) {
    std::vector<std::string> first = setting;
    first.insert(first.end(), {"--save-state", file("saved.state"), in(), out("first.wav")});
    const std::vector<double> first_output = render(first);
    EXPECT_EQ(read_bytes(file("saved.state")).size(), 92u);
    render({"--state", file("saved.state"), in(), out("second.wav")});
    EXPECT_EQ(read_bytes(file("second.wav")), read_bytes(file("first.wav"))) << setting.front();
    if (setting.front() == "--bypass") {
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
  expect_samples_near(single_output, double_output, kFloatTolerance, "32 against 64 bits");
  EXPECT_NE(single_output, input_);
}

TEST_F(RenderTest, FirstChannelOfAStereoFileBecomesAMonoOutput) {
  std::vector<double> stereo;
  for (const double sample : input_) stereo.insert(stereo.end(), {sample, 0.5});
  write_audio(file("stereo.wav"), {stereo, 2});
  const ToolRun run_result = run({file("stereo.wav"), out("from-stereo.wav")});
  ASSERT_EQ(run_result.exit_code, 0) << run_result.err;
  EXPECT_EQ(std::count(run_result.err.begin(), run_result.err.end(), '\n'), 1) << run_result.err;
  EXPECT_NE(run_result.err.find("2 channels"), std::string::npos) << run_result.err;
  const Audio from_stereo = read_audio(out("from-stereo.wav"));
  EXPECT_EQ(from_stereo.channels, 1);
  EXPECT_EQ(from_stereo.samples, render({in(), out("from-mono.wav")}));
}

TEST_F(RenderTest, OutputKeepsTheInputFormatUnlessItsExtensionNamesAnother) {
  write_audio(file("in.flac"), {input_, 1, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
  render({file("in.flac"), out("same.flac")});
  render({file("in.flac"), out("other.aiff")});
  const Audio same = read_audio(out("same.flac"));
  const Audio other = read_audio(out("other.aiff"));
  EXPECT_EQ(same.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_EQ(same.sample_rate, 44100);
  EXPECT_EQ(other.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  EXPECT_EQ(other.sample_rate, 44100);
}

TEST_F(RenderTest, PlotAndSummaryDescribeTheRender) {
  const ToolRun result = run({"--preset", "0", "--plot", file("plot.png"), in(), out("plotted.wav")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  for (const char* line : {"peak", "RMS", "gain reduction", "real-time factor"})
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
  cairo_surface_t* png = cairo_image_surface_create_from_png(file("plot.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1600);
  EXPECT_EQ(cairo_image_surface_get_height(png), 760);
  cairo_surface_destroy(png);
}

}  // namespace
}  // namespace tamblor::render::testing
