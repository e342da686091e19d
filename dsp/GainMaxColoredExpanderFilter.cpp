#include "dsp/GainMaxColoredExpanderFilter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dsp/OutOfRange.h"

namespace Ombra {
GainMaxColoredExpanderFilter::GainMaxColoredExpanderFilter(std::int32_t channels, std::uint32_t table_size,
                                                           std::uint32_t table_resolution, const Settings& settings,
                                                           FirstTable first_table)
    : GainFilter(channels, table_size, table_resolution),
      softness(settings.softness),
      max_reduction_decibels(settings.max_reduction_decibels),
      max_reduction(power_ratio(settings.max_reduction_decibels)),
      color(settings.color),
      quality(settings.quality) {
  ratio.store(settings.ratio);
  if (first_table == FirstTable::built_now) {
    build_table_now();
  } else {
    start_first_table(key_of(current_parameters()));
  }
}

GainMaxColoredExpanderFilter::GainMaxColoredExpanderFilter(std::int32_t channels, std::uint32_t table_size,
                                                           std::uint32_t table_resolution)
    : GainMaxColoredExpanderFilter(channels, table_size, table_resolution, Settings{}) {}

// The base destructor stops rebuilds too, but only after the atomics read by a worker are gone;
// its second call then finds the filter retired and does nothing.
GainMaxColoredExpanderFilter::~GainMaxColoredExpanderFilter() { stop_rebuilds(); }

void GainMaxColoredExpanderFilter::set_softness_factor(double new_softness) {
  throw_out_of_range_unless(new_softness > 0, "Softness factor must be strictly positive value");
  change(softness, new_softness);
}

void GainMaxColoredExpanderFilter::set_max_reduction_decibels(double decibels) {
  // Compared in decibels, so an unchanged setting skips the conversion; the curve reads only the
  // converted value.
  if (decibels != max_reduction_decibels) {
    max_reduction_decibels = decibels;
    change(max_reduction, power_ratio(decibels));
  }
}

void GainMaxColoredExpanderFilter::set_color_factor(double new_color) { change(color, new_color); }

void GainMaxColoredExpanderFilter::set_quality_factor(double new_quality) {
  throw_out_of_range_unless(new_quality > 0, "Quality factor must be a strictly positive value");
  change(quality, new_quality);
}

void GainMaxColoredExpanderFilter::change(std::atomic<double>& parameter, double value) {
  // Only the serialised setters store, so the comparison cannot race. A
  // NaN color never compares equal and always requests.
  if (parameter.load() != value) {
    // The store comes before the request: in the other order a rebuild could restart, read the old
    // value and go idle with a stale table.
    parameter.store(value);
    request_rebuild();
  }
}

ExpanderCurve GainMaxColoredExpanderFilter::current_curve() const { return curve_of(current_parameters()); }

ExpanderCurve GainMaxColoredExpanderFilter::curve_of(const std::array<double, 5>& parameters) {
  return ExpanderCurve(parameters[0], parameters[1], parameters[2], parameters[3], parameters[4]);
}

std::array<double, 5> GainMaxColoredExpanderFilter::current_parameters() const {
  return {ratio.load(), max_reduction.load(), softness.load(), color.load(), quality.load()};
}

GainTableKey GainMaxColoredExpanderFilter::key_of(const std::array<double, 5>& parameters) const {
  return table_key(&curve_kind, {parameters[0], parameters[1], parameters[2], parameters[3], parameters[4]});
}

double GainMaxColoredExpanderFilter::evaluate_gain(double normalised_level) const {
  return current_curve().gain(normalised_level);
}

void GainMaxColoredExpanderFilter::evaluate_gains(const double* levels, double* gains, std::int64_t size,
                                                  double inverse) const {
  // Two sweeps, as in `rebuild_table`: a run of independent logarithms,
  // then one of powers and exponentials, which the processor overlaps. The
  // gains come out exactly as `curve.gain` gives them.
  const ExpanderCurve curve = current_curve();
  for (std::int64_t i = 0; i < size; ++i) {
    const double level = inverse * levels[i];
    gains[i] = level == 0 ? 0.0 : curve.level_below_threshold(level);
  }
  for (std::int64_t i = 0; i < size; ++i) {
    const double level = inverse * levels[i];
    gains[i] = level == 0 ? curve.gain_at_zero() : curve.gain_for(gains[i]);
  }
}

void GainMaxColoredExpanderFilter::rebuild_table() {
  // Two sweeps over each slice: first the logarithms, then the powers and
  // exponentials. Each sweep is a run of independent calls that the
  // processor overlaps, where one sweep of whole evaluations waits on every
  // call in turn. The entries come out exactly as evaluate_gain gives them.
  ExpanderCurve curve = current_curve();
  fill_table(
      [&] {
        // The key holds the parameters the curve is made of, each read once.
        const std::array<double, 5> parameters = current_parameters();
        curve = curve_of(parameters);
        return std::optional<GainTableKey>(key_of(parameters));
      },
      [&](std::uint32_t begin, std::uint32_t end) {
        double* const entries = table_being_built;
        for (std::uint32_t entry = begin; entry < end; ++entry) {
          if (restart_requested()) {
            return;
          }
          entries[entry] =
              entry == 0 ? curve.gain_at_zero() : curve.level_below_threshold(table_layout.level_of(entry));
        }
        for (std::uint32_t entry = std::max(begin, 1u); entry < end; ++entry) {
          if (restart_requested()) {
            return;
          }
          entries[entry] = curve.gain_for(entries[entry]);
        }
      });
}
}  // namespace Ombra
