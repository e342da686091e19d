#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "dsp/ExpanderCurve.h"
#include "dsp/GainFilter.h"

namespace Ombra {
/// Soft-knee downward expander with a floor on the gain reduction and a
/// color bump around the threshold. A setter given the value the curve
/// already has requests no rebuild.
class GainMaxColoredExpanderFilter : public GainFilter {
 public:
  /// The curve parameters, in the units of the setters.
  struct Settings {
    double ratio = 1.0;
    double softness = 0.0001;
    double max_reduction_decibels = -20.0;
    double color = 0.0;
    double quality = 0.0;
  };

  /// When the first table is there: built before the constructor returns
  /// (on this thread and the pool's idle workers, the filter is idle then),
  /// or built by the workers while the first blocks evaluate the curve
  /// directly (`GainFilter::start_first_table`).
  enum class FirstTable { built_now, built_by_workers };

  /// The first table is for `settings`, taken as given, unchecked.
  GainMaxColoredExpanderFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution,
                               const Settings& settings, FirstTable first_table = FirstTable::built_now);
  /// With the default settings of `Settings`.
  GainMaxColoredExpanderFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution);
  /// Waits for a rebuild still running, since it evaluates this curve.
  ~GainMaxColoredExpanderFilter() override;

  /// Knee softness, strictly positive.
  void set_softness_factor(double softness);
  /// Floor of the reduction in decibels of power.
  void set_max_reduction_decibels(double decibels);
  /// Height of the bump at the threshold, in linear gain; any sign.
  void set_color_factor(double color);
  /// Sharpness of the bump, strictly positive.
  void set_quality_factor(double quality);

  double get_softness_factor() const { return softness.load(); }
  double get_max_reduction() const { return max_reduction.load(); }
  double get_color_factor() const { return color.load(); }
  double get_quality_factor() const { return quality.load(); }

  double evaluate_gain(double normalised_level) const override;
  /// One snapshot of the parameters for the whole block.
  void evaluate_gains(const double* levels, double* gains, std::int64_t size, double inverse) const override;

 protected:
  void rebuild_table() override;

 private:
  /// The curve of the parameters as they are now, each read once.
  ExpanderCurve current_curve() const;
  /// The parameters as they are now, each read once, in the order of the
  /// curve's constructor.
  std::array<double, 5> current_parameters() const;
  static ExpanderCurve curve_of(const std::array<double, 5>& parameters);
  /// The key of the table for `parameters`.
  GainTableKey key_of(const std::array<double, 5>& parameters) const;
  /// Stores `value` and requests a rebuild, unless the parameter has it already.
  void change(std::atomic<double>& parameter, double value);
  static double power_ratio(double decibels) { return std::pow(10.0, decibels / 10); }
  /// Tells this curve's tables from other curves' in their keys.
  static constexpr char curve_kind = 0;

  std::atomic<double> softness;
  /// As last set, for telling a change: the power ratio computed from it
  /// may differ in its last bit between a folded constant and a call.
  double max_reduction_decibels;
  std::atomic<double> max_reduction;
  std::atomic<double> color;
  std::atomic<double> quality;
};
}  // namespace Ombra
