/*
 * Draws charts with cairo by mapping a data range on each axis onto a rectangle of the canvas.
 * Curves and fills go through px and py and are clipped to that rectangle, while tick labels, axis
 * titles and the chart title sit outside it. Call draw_grid before the data, because it fills the
 * whole panel and would cover what is already there. The drawing methods keep no state of their
 * own in the object; clips and dashes are undone by save and restore, but draw_text leaves its
 * font and colour set on the context.
 */
#include "tools/render/ChartAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace tamblor::render {
namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr Rgb kPanel{0.975, 0.978, 0.985};
constexpr Rgb kGrid{0.88, 0.89, 0.91};
constexpr Rgb kFrame{0.72, 0.74, 0.78};
constexpr Rgb kLabel{0.33, 0.36, 0.41};
constexpr Rgb kTitle{0.12, 0.14, 0.19};
constexpr double kTickFont = 12.0;
constexpr double kAxisFont = 13.0;

void set_color(cairo_t* cairo, Rgb color, double alpha = 1.0) {
  cairo_set_source_rgba(cairo, color.red, color.green, color.blue, alpha);
}

// Tick text with a typographic minus sign.
std::string tick_text(double value, double step) {
  char text[32];
  // The 1e-9 stops rounding noise in the logarithm from adding a decimal. A step of 0.1 gives 1
  // decimal and 0.05 gives 2.
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  // Ticks are summed up step by step, so the one at zero can come out as a tiny negative number;
  // it is printed as plain 0.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < step * 1e-6 ? 0.0 : value);
  std::string result = text;
  if (!result.empty() && result[0] == '-') result = "\u2212" + result.substr(1);
  return result;
}

}  // namespace

void draw_text(cairo_t* cairo, const std::string& text, double x, double y, double size, Rgb color, double align,
               bool bold) {
  cairo_select_font_face(cairo, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, text.c_str(), &extents);
  set_color(cairo, color);
  // An align of 0 starts the text at x, 0.5 centres it and 1 ends it there; y is the baseline.
  cairo_move_to(cairo, x - align * extents.x_advance, y);
  cairo_show_text(cairo, text.c_str());
}

// Gives the smallest round step that is not below range / wanted, so there may be fewer ticks than
// wanted. For a range of 100 and 8 ticks the rough step is 12.5 and the magnitude 10; 1 × 10 is
// too small, so the result is 20. The range must be above zero for the logarithm.
double nice_step(double range, int wanted) {
  const double rough = range / std::max(wanted, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (factor * magnitude >= rough) return factor * magnitude;
  // Reached only if rounding leaves ten times the magnitude just below the rough step.
  return 10.0 * magnitude;
}

ChartAxes::ChartAxes(cairo_t* cairo, double left, double top, double width, double height, ChartRange x, ChartRange y)
    : cairo_(cairo), left_(left), top_(top), width_(width), height_(height), x_(x), y_(y) {}

// The ends of a range must differ, since both mappings divide by its length.
double ChartAxes::px(double x) const { return left_ + (x - x_.low) / (x_.high - x_.low) * width_; }
// Cairo's y grows downwards, so the high end of the range lands on the top edge.
double ChartAxes::py(double y) const { return top_ + (y_.high - y) / (y_.high - y_.low) * height_; }

// The clip lasts until the caller's cairo_restore, so a cairo_save has to come first.
void ChartAxes::clip_to_frame() const {
  cairo_rectangle(cairo_, left_, top_, width_, height_);
  cairo_clip(cairo_);
}

void ChartAxes::draw_grid(const std::string& x_title, const std::string& y_title, const std::string& x_unit) const {
  cairo_save(cairo_);
  set_color(cairo_, kPanel);
  cairo_rectangle(cairo_, left_, top_, width_, height_);
  cairo_fill(cairo_);

  cairo_set_line_width(cairo_, 1.0);
  const double x_step = nice_step(x_.high - x_.low, 8);
  // Starts at the first multiple of the step inside the range. The small allowance at the end
  // keeps the last tick when the repeated additions overshoot it slightly.
  for (double x = std::ceil(x_.low / x_step) * x_step; x <= x_.high + x_step * 1e-9; x += x_step) {
    // The half puts a line of width 1 on the middle of a pixel column, so it is not smeared over
    // two.
    const double column = std::round(px(x)) + 0.5;
    set_color(cairo_, kGrid);
    cairo_move_to(cairo_, column, top_);
    cairo_line_to(cairo_, column, top_ + height_);
    cairo_stroke(cairo_);
    draw_text(cairo_, tick_text(x, x_step) + x_unit, column, top_ + height_ + 17, kTickFont, kLabel, 0.5);
  }
  // Asks for about one tick per 55 units of height but at least 3; a height of 330 asks for 6.
  const double y_step = nice_step(y_.high - y_.low, std::max(3, static_cast<int>(height_ / 55)));
  for (double y = std::ceil(y_.low / y_step) * y_step; y <= y_.high + y_step * 1e-9; y += y_step) {
    const double row = std::round(py(y)) + 0.5;
    set_color(cairo_, kGrid);
    cairo_move_to(cairo_, left_, row);
    cairo_line_to(cairo_, left_ + width_, row);
    cairo_stroke(cairo_);
    draw_text(cairo_, tick_text(y, y_step), left_ - 8, row + 4, kTickFont, kLabel, 1.0);
  }
  set_color(cairo_, kFrame);
  cairo_rectangle(cairo_, std::round(left_) + 0.5, std::round(top_) + 0.5, std::round(width_), std::round(height_));
  cairo_stroke(cairo_);

  draw_text(cairo_, x_title, left_ + width_ / 2, top_ + height_ + 38, kAxisFont, kLabel, 0.5);
  cairo_save(cairo_);
  // Moving the origin first makes the title turn about its own centre, so that it reads upwards.
  cairo_translate(cairo_, left_ - 46, top_ + height_ / 2);
  cairo_rotate(cairo_, -std::numbers::pi / 2);
  draw_text(cairo_, y_title, 0, 0, kAxisFont, kLabel, 0.5);
  cairo_restore(cairo_);
  cairo_restore(cairo_);
}

void ChartAxes::draw_line(std::span<const double> xs, std::span<const double> ys, Rgb color, double width, double alpha,
                          bool dashed) const {
  cairo_save(cairo_);
  clip_to_frame();
  // Far outside values are pulled in so that clipping, not overflow, cuts them.
  const double margin = (y_.high - y_.low) * 2.0;
  bool drawing = false;
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
    double y = ys[i];
    // NaN and plus infinity break the line, and the next good point starts a new piece. Minus
    // infinity passes on to the clamp, so the line runs out through the bottom of the frame.
    if (std::isnan(y) || std::isnan(xs[i]) || y == INFINITY) {
      drawing = false;
      continue;
    }
    y = std::clamp(y, y_.low - margin, y_.high + margin);
    if (drawing)
      cairo_line_to(cairo_, px(xs[i]), py(y));
    else
      cairo_move_to(cairo_, px(xs[i]), py(y));
    drawing = true;
  }
  set_color(cairo_, color, alpha);
  cairo_set_line_width(cairo_, width);
  cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
  if (dashed) {
    const double dashes[] = {6.0, 5.0};
    cairo_set_dash(cairo_, dashes, 2, 0.0);
  }
  cairo_stroke(cairo_);
  cairo_restore(cairo_);
}

void ChartAxes::fill_to(std::span<const double> xs, std::span<const double> ys, double base, Rgb color,
                        double alpha) const {
  cairo_save(cairo_);
  clip_to_frame();
  const double margin = (y_.high - y_.low) * 2.0;
  bool open = false;
  double last_x = 0.0;
  // Ends the current run by dropping from its last point to the base line and closing the shape.
  // It does nothing when no run is open, so several gaps in a row are harmless.
  const auto close = [&] {
    if (!open) return;
    cairo_line_to(cairo_, last_x, py(base));
    cairo_close_path(cairo_);
    open = false;
  };
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
    // Unlike in draw_line, minus infinity also ends a run here.
    if (!std::isfinite(ys[i])) {
      close();
      continue;
    }
    const double x = px(xs[i]);
    const double y = py(std::clamp(ys[i], y_.low - margin, y_.high + margin));
    if (!open) {
      cairo_move_to(cairo_, x, py(base));
      open = true;
    }
    cairo_line_to(cairo_, x, y);
    last_x = x;
  }
  // The last run has no gap after it to close it.
  close();
  set_color(cairo_, color, alpha);
  cairo_fill(cairo_);
  cairo_restore(cairo_);
}

void ChartAxes::fill_between(std::span<const double> xs, std::span<const double> lows, std::span<const double> highs,
                             Rgb color, double alpha) const {
  cairo_save(cairo_);
  clip_to_frame();
  const double margin = (y_.high - y_.low) * 2.0;
  const auto y = [&](double value) { return py(std::clamp(value, y_.low - margin, y_.high + margin)); };
  const std::size_t count = std::min({xs.size(), lows.size(), highs.size()});
  // Only NaN makes a gap; infinite bounds are clamped like other far values.
  const auto present = [&](std::size_t i) { return !std::isnan(lows[i]) && !std::isnan(highs[i]); };
  for (std::size_t start = 0; start < count;) {
    if (!present(start)) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < count && present(end)) ++end;
    // Along the highs, then back along the lows.
    cairo_move_to(cairo_, px(xs[start]), y(highs[start]));
    for (std::size_t i = start + 1; i < end; ++i) cairo_line_to(cairo_, px(xs[i]), y(highs[i]));
    // The test comes before the decrement takes effect, so this visits end - 1 down to start and
    // stops correctly even when start is 0, although the index is unsigned.
    for (std::size_t i = end; i-- > start;) cairo_line_to(cairo_, px(xs[i]), y(lows[i]));
    cairo_close_path(cairo_);
    start = end;
  }
  // All runs are filled as one path with a single colour and alpha.
  set_color(cairo_, color, alpha);
  cairo_fill(cairo_);
  cairo_restore(cairo_);
}

void ChartAxes::draw_vertical(double x, Rgb color, const std::string& label) const {
  // A marker outside the range gets neither line nor label.
  if (x < x_.low || x > x_.high) return;
  const double column = std::round(px(x)) + 0.5;
  const double xs[] = {x, x};
  const double ys[] = {y_.low, y_.high};
  // draw_line takes data coordinates, so x goes in unrounded; column only places the label.
  draw_line(xs, ys, color, 1.3, 0.9, true);
  cairo_save(cairo_);
  cairo_translate(cairo_, column - 6, top_ + height_ - 10);
  cairo_rotate(cairo_, -std::numbers::pi / 2);
  draw_text(cairo_, label, 0, 0, 11.5, color, 0.0);
  cairo_restore(cairo_);
}

void ChartAxes::draw_horizontal(double y, Rgb color, const std::string& label) const {
  if (y < y_.low || y > y_.high) return;
  const double xs[] = {x_.low, x_.high};
  const double ys[] = {y, y};
  draw_line(xs, ys, color, 1.3, 0.9, true);
  draw_text(cairo_, label, left_ + width_ - 8, py(y) - 6, 11.5, color, 1.0);
}

void ChartAxes::draw_legend(std::span<const std::string> labels, std::span<const Rgb> colors, LegendPlace place) const {
  constexpr double kSwatch = 22.0;
  constexpr double kRow = 19.0;
  // Face and size must match those swatch passes to draw_text, or the measured widths would not
  // fit the drawn labels.
  cairo_select_font_face(cairo_, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo_, 12.0);
  std::vector<double> widths;
  for (const std::string& label : labels) {
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, label.c_str(), &extents);
    widths.push_back(extents.x_advance);
  }
  const auto swatch = [&](std::size_t i, double x, double baseline) {
    cairo_save(cairo_);
    set_color(cairo_, colors[i]);
    cairo_set_line_width(cairo_, 3.0);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cairo_, x, baseline - 4);
    cairo_line_to(cairo_, x + kSwatch, baseline - 4);
    cairo_stroke(cairo_);
    cairo_restore(cairo_);
    draw_text(cairo_, labels[i], x + kSwatch + 8, baseline, 12.0, kTitle);
  };
  // An entry needs both a label and a colour, so surplus ones are not drawn.
  const std::size_t count = std::min(labels.size(), colors.size());
  if (place == LegendPlace::TitleRow) {
    // One row at the right end of the title line, where it hides no data.
    double x = left_ + width_;
    // Goes backwards so that the last entry ends at the right edge and the reading order stays.
    // With label widths 40 and 50 and the edge at 600, the second entry starts at 520 and the
    // first at 432.
    for (std::size_t i = count; i-- > 0;) {
      x -= widths[i] + kSwatch + 8;
      swatch(i, x, top_ - 10);
      x -= 18;
    }
    return;
  }
  // This needs at least one label, as it takes the widest.
  const double box_width = *std::max_element(widths.begin(), widths.end()) + kSwatch + 30;
  // Three entries give a height of 67, with the last baseline 57 below the top.
  const double box_height = kRow * static_cast<double>(count) + 10;
  const double x = left_ + 12;
  const double y = top_ + 12;
  cairo_save(cairo_);
  cairo_set_source_rgba(cairo_, 1.0, 1.0, 1.0, 0.9);
  cairo_rectangle(cairo_, std::round(x) + 0.5, std::round(y) + 0.5, std::round(box_width), std::round(box_height));
  // The path is kept so that the stroke below outlines the same box.
  cairo_fill_preserve(cairo_);
  set_color(cairo_, kFrame);
  cairo_set_line_width(cairo_, 1.0);
  cairo_stroke(cairo_);
  cairo_restore(cairo_);
  for (std::size_t i = 0; i < count; ++i) swatch(i, x + 10, y + 19 + kRow * static_cast<double>(i));
}

void ChartAxes::draw_title(const std::string& title) const {
  // The baseline is the one the TitleRow legend uses, so the two share a line from opposite ends.
  draw_text(cairo_, title, left_, top_ - 10, 14.5, kTitle, 0.0, true);
}

}  // namespace tamblor::render
