/*
 * Draws the picture of one render with cairo and writes it as a PNG. draw_render_plot() paints the
 * background and headings, then the transfer curve on the left and, on the right, the levels with
 * the gain reduction beneath them, all on one surface at fixed pixel positions. What is drawn
 * later covers what came before, so the order of calls decides which series stays visible. Cairo
 * keeps the first error in its context, which is why the status is read once, at the end.
 */
#include "tools/render/RenderPlot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "tools/render/ChartAxes.h"
#include "tools/render/Decibels.h"
#include "tools/render/PlotRanges.h"
#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 760;

constexpr Rgb kBackground{1.0, 1.0, 1.0};
constexpr Rgb kHeading{0.12, 0.14, 0.19};
constexpr Rgb kSubheading{0.38, 0.41, 0.47};
constexpr Rgb kCurve{0.16, 0.42, 0.73};
constexpr Rgb kIdentity{0.60, 0.62, 0.66};
constexpr Rgb kThreshold{0.55, 0.32, 0.66};
constexpr Rgb kFloor{0.78, 0.30, 0.26};
constexpr Rgb kInput{0.56, 0.60, 0.68};
constexpr Rgb kOutput{0.89, 0.40, 0.13};
constexpr Rgb kReduction{0.80, 0.20, 0.30};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

std::string signed_db(double value) {
  const std::string text = format_db(value);
  // The ASCII hyphen is swapped for a real minus sign, U+2212.
  return (text[0] == '-' ? "\u2212" + text.substr(1) : text) + " dB";
}

void draw_transfer_curve(cairo_t* cairo, const PlotContent& content) {
  const TransferCurve& curve = content.curve;
  const ExpanderSettings& settings = curve.settings;
  // The top follows the output, which can rise above 0 dB; the other three limits are fixed.
  const double top = level_ceiling(curve.output_db);
  const ChartAxes axes(cairo, 90, 130, 540, 540, {kCurveLowestDb, kCurveHighestDb}, {kCurveLowestDb, top});
  axes.draw_title(content.bypassed ? "Static transfer curve (render was bypassed)" : "Static transfer curve");
  axes.draw_grid("input level (dBFS RMS)", "output level (dBFS RMS)");

  // Two end points are enough for the straight lines.
  const double ends[] = {kCurveLowestDb, kCurveHighestDb};
  axes.draw_line(ends, ends, kIdentity, 1.2, 0.9, true);
  // Where the gain would sit on its floor: input plus the maximum reduction and the makeup gain.
  const double floor_offset = settings.max_reduction_db + settings.makeup_db;
  const double floor_line[] = {kCurveLowestDb + floor_offset, kCurveHighestDb + floor_offset};
  axes.draw_line(ends, floor_line, kFloor, 1.2, 0.7, true);
  axes.draw_vertical(settings.threshold_db, kThreshold, "threshold " + signed_db(settings.threshold_db));
  // Drawn last to lie over the guide lines.
  axes.draw_line(curve.input_db, curve.output_db, kCurve, 2.6);

  const std::string labels[] = {"Tamblor", "unity gain", "max reduction " + signed_db(settings.max_reduction_db)};
  const Rgb colors[] = {kCurve, kIdentity, kFloor};
  axes.draw_legend(labels, colors, ChartAxes::LegendPlace::TopLeft);
}

// The band of a series' lows and highs, edged by both.
void draw_envelope(const ChartAxes& axes, std::span<const double> times, const Envelope& envelope, Rgb color,
                   double band_alpha, double width) {
  axes.fill_between(times, envelope.low, envelope.high, color, band_alpha);
  axes.draw_line(times, envelope.low, color, width * 0.6, 0.8);
  axes.draw_line(times, envelope.high, color, width);
}

// Turning the sign also swaps the edges: a reduction between 3 and 8 dB becomes a gain between -8
// and -3 dB, so the old highs are the new lows.
Envelope negated(const Envelope& envelope) {
  Envelope result;
  for (const double high : envelope.high) result.low.push_back(-high);
  for (const double low : envelope.low) result.high.push_back(-low);
  return result;
}

// The colours of a channel's series.
struct ChannelLook {
  Rgb input, output, reduction;
};

ChannelLook look_of(std::size_t channel) {
  static constexpr ChannelLook kLooks[] = {
      {kInput, kOutput, kReduction},
      {{0.40, 0.47, 0.60}, {0.16, 0.42, 0.73}, {0.36, 0.24, 0.62}},
      {{0.62, 0.58, 0.48}, {0.20, 0.58, 0.32}, {0.55, 0.42, 0.10}},
      {{0.50, 0.62, 0.60}, {0.62, 0.20, 0.55}, {0.15, 0.50, 0.55}},
  };
  // The looks repeat after the last one, so with four of them the fifth channel is coloured like
  // the first.
  return kLooks[channel % std::size(kLooks)];
}

// What a channel's labels end with: nothing for one channel, L and R for two, else its number.
std::string channel_suffix(std::size_t channel, std::size_t channels) {
  if (channels == 1) return "";
  if (channels == 2) return channel == 0 ? " L" : " R";
  std::string suffix(1, ' ');
  suffix += std::to_string(channel + 1);
  return suffix;
}

void draw_levels_over_time(cairo_t* cairo, const PlotContent& content) {
  const LevelTrace& trace = content.trace;
  // The first channel sets the column count and the times for all, so every channel needs as many
  // columns as the first.
  const std::size_t columns = trace.channels.empty() ? 0 : trace.channels.front().input_db.high.size();
  std::vector<double> times;
  // Each point sits in the middle of its column: from 2 s with columns of 0.5 s, the times are
  // 2.25, 2.75 and so on.
  for (std::size_t i = 0; i < columns; ++i)
    times.push_back(trace.start_seconds + (static_cast<double>(i) + 0.5) * trace.column_seconds);
  // At least a millisecond wide, so that a trace without columns does not give an axis of zero
  // length.
  const ChartRange span{trace.start_seconds,
                        trace.start_seconds + std::max(trace.column_seconds * static_cast<double>(columns), 1e-3)};
  const std::size_t channels = trace.channels.size();

  const ChartRange level = level_range(trace);
  const ChartAxes levels(cairo, 760, 130, 800, 330, span, level);
  levels.draw_title("Levels over time");
  levels.draw_grid("", "level (dBFS RMS)", " s");
  std::vector<std::string> labels;
  std::vector<Rgb> colors;
  for (std::size_t c = 0; c < channels; ++c) {
    const ChannelTrace& channel = trace.channels[c];
    const ChannelLook look = look_of(c);
    // The opacity is shared out among the channels so that overlapping fills do not add up to a
    // solid area: 0.22 for one channel, 0.11 each for two.
    levels.fill_to(times, channel.input_db.high, level.low, look.input, 0.22 / static_cast<double>(channels));
    draw_envelope(levels, times, channel.input_db, look.input, 0.3 / static_cast<double>(channels), 1.6);
    labels.push_back("input" + channel_suffix(c, channels));
    colors.push_back(look.input);
  }
  // A second pass, so that the outputs lie over the inputs of every channel and the legend names
  // all inputs first.
  for (std::size_t c = 0; c < channels; ++c) {
    const ChannelLook look = look_of(c);
    draw_envelope(levels, times, trace.channels[c].output_db, look.output, 0.4 / static_cast<double>(channels), 1.8);
    labels.push_back("output" + channel_suffix(c, channels));
    colors.push_back(look.output);
  }
  levels.draw_legend(labels, colors, ChartAxes::LegendPlace::TitleRow);

  // The same left edge, width and time span as the chart above keep the two aligned in time.
  const ChartAxes reduction(cairo, 760, 530, 800, 140, span, gain_range(trace));
  reduction.draw_title("Gain reduction");
  reduction.draw_grid("time", "gain (dB)", " s");
  std::vector<std::string> gain_labels;
  std::vector<Rgb> gain_colors;
  for (std::size_t c = 0; c < channels; ++c) {
    const ChannelLook look = look_of(c);
    const Envelope drawn = negated(trace.channels[c].reduction_db);
    // Shades from unity gain down to the deepest gain of each column.
    reduction.fill_to(times, drawn.low, 0.0, look.reduction, 0.14 / static_cast<double>(channels));
    draw_envelope(reduction, times, drawn, look.reduction, 0.3 / static_cast<double>(channels), 1.6);
    gain_labels.push_back("channel" + channel_suffix(c, channels));
    gain_colors.push_back(look.reduction);
  }
  // A single channel needs no key to its colour.
  if (channels > 1) reduction.draw_legend(gain_labels, gain_colors, ChartAxes::LegendPlace::TitleRow);
}

}  // namespace

void draw_render_plot(const std::filesystem::path& png, const PlotContent& content) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
  std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
  cairo_t* cairo = context.get();
  cairo_set_source_rgb(cairo, kBackground.red, kBackground.green, kBackground.blue);
  cairo_paint(cairo);

  draw_text(cairo, content.title, 40, 48, 22.0, kHeading, 0.0, true);
  draw_text(cairo, content.settings_text, 40, 78, 13.5, kSubheading);
  draw_transfer_curve(cairo, content);
  draw_levels_over_time(cairo, content);

  // Pending drawing has to reach the surface before its pixels are read.
  cairo_surface_flush(surface.get());
  // The outcome is kept and reported only at the end, so that a failed write goes through the same
  // cleanup.
  const bool written = cairo_status(cairo) == CAIRO_STATUS_SUCCESS &&
                       cairo_surface_write_to_png(surface.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
  // The context and surface are released by hand, ahead of their scope, because cairo's static
  // data may be reset only when no cairo objects are left.
  context.reset();
  surface.reset();
  // The one picture of the run is done: hand back the font caches that cairo
  // and fontconfig keep for the whole process.
  cairo_debug_reset_static_data();
  // Comes after cairo's reset, since cairo's font caches hold fontconfig objects that must be let
  // go first.
  FcFini();
  if (!written) throw RenderError("cannot write the plot " + png.string());
}

}  // namespace tamblor::render
