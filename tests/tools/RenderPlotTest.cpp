// tamblor-render's picture and summary for real files: where the ink of the
// time charts falls for outputs far down, gains above unity, several
// channels and a window of a long file, and the warning for a reduction past
// Max reduction.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

// The time charts of the picture: the levels from x 760 to 1560, y 130 to
// 460, the gain below them from y 530 to 670.
constexpr int kChartLeft = 760, kChartRight = 1560;
constexpr int kLevelsTop = 130, kLevelsBottom = 460;
constexpr int kGainTop = 530, kGainBottom = 670;

struct Ink {
  int red, green, blue;
};

// The picture as cairo reads it back.
class Plot {
 public:
  explicit Plot(const std::filesystem::path& png) : surface_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Plot() { cairo_surface_destroy(surface_); }
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  bool valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  Ink at(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
  }
  // The first or last row inside the rows [top, bottom) and columns
  // [left, right) that holds ink of the kind; empty when none does.
  std::optional<int> first_row(int left, int right, int top, int bottom, const std::function<bool(Ink)>& kind) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (kind(at(x, y))) return y;
    return std::nullopt;
  }
  std::optional<int> last_row(int left, int right, int top, int bottom, const std::function<bool(Ink)>& kind) const {
    for (int y = bottom - 1; y >= top; --y)
      for (int x = left; x < right; ++x)
        if (kind(at(x, y))) return y;
    return std::nullopt;
  }
  std::optional<int> first_column(int left, int right, int top, int bottom,
                                  const std::function<bool(Ink)>& kind) const {
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y)
        if (kind(at(x, y))) return x;
    return std::nullopt;
  }

 private:
  cairo_surface_t* surface_;
};

// The strong colours of the series lines, not their pale bands.
bool OutputOrange(Ink p) { return p.red > 190 && p.green > 70 && p.green < 130 && p.blue < 70; }
bool OutputBlue(Ink p) { return p.blue > 150 && p.red < 70 && p.green > 80 && p.green < 130; }
bool ReductionRed(Ink p) { return p.red > 170 && p.green < 80 && p.blue > 50 && p.blue < 110; }

// The row of a value on an axis from `high` at `top` to `low` at `bottom`.
double RowOf(double value, double high, double low, int top, int bottom) {
  return top + (high - value) / (high - low) * (bottom - top);
}

std::vector<double> Sine(int rate, double seconds, double rmsDb, double hertz = 1000.0) {
  std::vector<double> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::sqrt(2.0) * std::pow(10.0, rmsDb / 20.0) * std::sin(2 * std::numbers::pi * hertz * i / rate);
  return samples;
}

class RenderPlotTest : public RenderToolTest {
 protected:
  ToolRun Plotted(const std::vector<std::string>& settings, const std::string& input) {
    std::vector<std::string> arguments;
    for (const std::string& setting : settings) arguments.insert(arguments.end(), {"--set", setting});
    arguments.insert(arguments.end(), {"--float", "--plot", file("plot.png"), file(input), file("out.wav")});
    return run(arguments);
  }
};

// A sine 40 dB under the threshold at Slope 3 goes down to the 60 dB floor:
// -80 dBFS in, -140 dBFS out. The levels reach down to -150 dB to show it.
TEST_F(RenderPlotTest, LevelsReachBelowMinus100DecibelsWhereTheOutputGoes) {
  write_audio(file("quiet.wav"), {Sine(48000, 1.0, -80.0)});
  const ToolRun result =
      Plotted({"Threshold=-40", "Slope=3", "Softness=-4", "Max reduction=-60", "Power=1"}, "quiet.wav");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Plot plot(file("plot.png"));
  ASSERT_TRUE(plot.valid());
  const auto lowest = plot.last_row(kChartLeft + 1, kChartRight, kLevelsTop + 1, kLevelsBottom, OutputOrange);
  ASSERT_TRUE(lowest.has_value());
  EXPECT_NEAR(*lowest, RowOf(-140.0, 0.0, -150.0, kLevelsTop, kLevelsBottom), 4.0);
}

// A sine at the threshold with Color 0.5 is lifted by 1.5 in amplitude, 3.5 dB:
// the gain chart reaches up to 4 dB and draws the boost there. The detector
// follows within a millisecond, so the start dips less than 6 dB.
TEST_F(RenderPlotTest, GainShowsAColorBoostAboveZeroDecibels) {
  write_audio(file("level.wav"), {Sine(48000, 1.0, -20.0)});
  const ToolRun result =
      Plotted({"Threshold=-20", "Color=0.5", "Quality=0.01", "Softness=-4", "Attack=1", "Power=1"}, "level.wav");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Plot plot(file("plot.png"));
  ASSERT_TRUE(plot.valid());
  const auto highest = plot.first_row(kChartLeft + 1, kChartRight, kGainTop + 1, kGainBottom, ReductionRed);
  ASSERT_TRUE(highest.has_value());
  EXPECT_NEAR(*highest, RowOf(20 * std::log10(1.5), 4.0, -6.0, kGainTop, kGainBottom), 4.0);
}

// Left loud, right quiet: each has its output trace, in its own colour, at its level.
TEST_F(RenderPlotTest, AStereoInputDrawsATraceForEachChannel) {
  const std::vector<double> left = Sine(48000, 1.0, -10.0), right = Sine(48000, 1.0, -50.0, 300.0);
  std::vector<double> interleaved;
  for (std::size_t i = 0; i < left.size(); ++i) interleaved.insert(interleaved.end(), {left[i], right[i]});
  write_audio(file("stereo.wav"), {interleaved, 2});
  const ToolRun result = run({"--bypass", "--plot", file("plot.png"), file("stereo.wav"), file("out.wav")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Plot plot(file("plot.png"));
  ASSERT_TRUE(plot.valid());
  struct Trace {
    const char* channel;
    bool (*ink)(Ink);
    double level;
  };
  for (const Trace trace : {Trace{"left", OutputOrange, -10.0}, Trace{"right", OutputBlue, -50.0}}) {
    const auto row = plot.first_row(kChartLeft + 40, kChartRight - 40, kLevelsTop + 1, kLevelsBottom, trace.ink);
    ASSERT_TRUE(row.has_value()) << trace.channel;
    EXPECT_NEAR(*row, RowOf(trace.level, 0.0, -100.0, kLevelsTop, kLevelsBottom), 4.0) << trace.channel;
  }
}

// A burst at 12 s of a 20 s file, plotted from 10 to 14 s, stands half-way
// across; without --plot-range, three fifths across.
TEST_F(RenderPlotTest, PlotRangeShowsAWindowOfALongFile) {
  constexpr int kRate = 8000;
  std::vector<double> take(static_cast<std::size_t>(kRate) * 20, 0.0);
  const std::vector<double> burst = Sine(kRate, 0.5, -10.0);
  std::copy(burst.begin(), burst.end(), take.begin() + 12 * kRate);
  for (std::size_t i = 0; i < take.size(); ++i) take[i] += 1e-4 * ((i * 7919) % 13 - 6.0) / 6.0;
  write_audio(file("long.wav"), {take, 1, kRate});
  const double burst_row = RowOf(-20.0, 0.0, -100.0, kLevelsTop, kLevelsBottom);  // well above the hiss
  struct Case {
    std::vector<std::string> range;
    double expected_column;
  };
  for (const Case& c : {Case{{"--plot-range", "10:14"}, kChartLeft + 0.5 * 800}, Case{{}, kChartLeft + 0.6 * 800}}) {
    std::vector<std::string> arguments = c.range;
    arguments.insert(arguments.end(), {"--bypass", "--plot", file("plot.png"), file("long.wav"), file("out.wav")});
    const ToolRun result = run(arguments);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Plot plot(file("plot.png"));
    ASSERT_TRUE(plot.valid());
    const auto column = plot.first_column(kChartLeft + 1, kChartRight, kLevelsTop + 1, int(burst_row), OutputOrange);
    ASSERT_TRUE(column.has_value());
    EXPECT_NEAR(*column, c.expected_column, 4.0) << (c.range.empty() ? "whole file" : c.range[1]);
  }
  const ToolRun unplotted = run({"--plot-range", "10:14", file("long.wav"), file("out.wav")});
  EXPECT_NE(unplotted.exit_code, 0);
  EXPECT_NE(unplotted.err.find("--plot-range needs --plot"), std::string::npos) << unplotted.err;
}

// A tone fading from -30 to -50 dBFS: at Threshold -20 it sits on the floor,
// at -40 it passes through the threshold. The summary says when the measured
// reduction went past Max reduction (less the makeup gain, which it
// includes), and which setting takes it there.
TEST_F(RenderPlotTest, SummaryWarnsWhenTheReductionGoesPastMaxReductionAndNamesTheSetting) {
  std::vector<double> fading = Sine(48000, 1.0, -30.0);
  for (std::size_t i = 0; i < fading.size(); ++i) fading[i] *= std::pow(10.0, -20.0 * i / fading.size() / 20.0);
  write_audio(file("fading.wav"), {fading});
  struct Case {
    std::vector<std::string> settings;
    const char* warning;  // null: none
  };
  const Case cases[] = {
      {{"Threshold=-20", "Slope=30", "Softness=-3", "Max reduction=-50"}, nullptr},
      {{"Threshold=-20", "Slope=30", "Softness=0", "Max reduction=-50"},
       "at Slope 30.0, Softness 0.0 takes the curve to 53.9 dB; Softness -2.0 or lower keeps it"},
      {{"Threshold=-20", "Slope=30", "Softness=0", "Max reduction=-50", "Makeup Gain=10"},
       "at Slope 30.0, Softness 0.0 takes the curve to"},
      {{"Threshold=-40", "Slope=30", "Softness=-3", "Max reduction=-30", "Color=-0.4", "Quality=0.01"},
       "Color -0.40 dips the gain under the floor"},
  };
  for (const Case& c : cases) {
    const ToolRun result = Plotted(c.settings, "fading.wav");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto warning = result.out.find("  warning ");
    if (c.warning == nullptr) {
      EXPECT_EQ(warning, std::string::npos) << result.out;
    } else {
      ASSERT_NE(warning, std::string::npos) << result.out;
      EXPECT_NE(result.out.find("is past Max reduction", warning), std::string::npos) << result.out;
      EXPECT_NE(result.out.find(c.warning, warning), std::string::npos) << result.out;
    }
  }
}

}  // namespace
}  // namespace tamblor::render::testing
