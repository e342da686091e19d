// A rectangular chart on a cairo surface: data-to-pixel mapping, the frame,
// grid and tick labels, and lines and areas drawn inside it.
#pragma once

#include <cairo.h>

#include <span>
#include <string>

namespace tamblor::render {

struct Rgb {
  double red, green, blue;
};

struct ChartRange {
  double low, high;
};

class ChartAxes {
 public:
  ChartAxes(cairo_t* cairo, double left, double top, double width, double height, ChartRange x, ChartRange y);

  double px(double x) const;
  double py(double y) const;

  // Panel background, grid at nice steps, tick labels and axis titles.
  void draw_grid(const std::string& x_title, const std::string& y_title, const std::string& x_unit = "") const;
  // A polyline through the points; non-finite values break it, values outside
  // the range are clipped at the frame.
  void draw_line(std::span<const double> xs, std::span<const double> ys, Rgb color, double width, double alpha = 1.0,
                 bool dashed = false) const;
  // The area between the points and the value `base`.
  void fill_to(std::span<const double> xs, std::span<const double> ys, double base, Rgb color, double alpha) const;
  // The band between two series; NaN in either breaks it.
  void fill_between(std::span<const double> xs, std::span<const double> lows, std::span<const double> highs, Rgb color,
                    double alpha) const;
  // A labelled horizontal or vertical reference line across the chart.
  void draw_vertical(double x, Rgb color, const std::string& label) const;
  void draw_horizontal(double y, Rgb color, const std::string& label) const;
  enum class LegendPlace { TitleRow, TopLeft };
  void draw_legend(std::span<const std::string> labels, std::span<const Rgb> colors, LegendPlace place) const;
  void draw_title(const std::string& title) const;

 private:
  void clip_to_frame() const;

  cairo_t* cairo_;
  double left_, top_, width_, height_;
  ChartRange x_, y_;
};

// Draws text with its reference point aligned: align 0 = left, 0.5 = centre, 1 = right.
void draw_text(cairo_t* cairo, const std::string& text, double x, double y, double size, Rgb color, double align = 0.0,
               bool bold = false);

// A round grid step giving about `wanted` intervals over the range.
double nice_step(double range, int wanted);

}  // namespace tamblor::render
