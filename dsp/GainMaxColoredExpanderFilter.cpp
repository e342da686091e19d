#include "dsp/GainMaxColoredExpanderFilter.h"

#include <cmath>
#include <stdexcept>

namespace Ombra
{
  GainMaxColoredExpanderFilter::GainMaxColoredExpanderFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution)
    : GainFilter(channels, table_size, table_resolution)
  {
    build_table_now();
  }

  GainMaxColoredExpanderFilter::~GainMaxColoredExpanderFilter()
  {
    wait_for_rebuild();
  }

  void GainMaxColoredExpanderFilter::set_softness_factor(double new_softness)
  {
    if (!(new_softness > 0))
    {
      throw std::out_of_range("Softness factor must be strictly positive value");
    }
    softness.store(new_softness);
    request_rebuild();
  }

  void GainMaxColoredExpanderFilter::set_max_reduction_decibels(double decibels)
  {
    max_reduction.store(std::pow(10.0, decibels / 10));
    request_rebuild();
  }

  void GainMaxColoredExpanderFilter::set_color_factor(double new_color)
  {
    color.store(new_color);
    request_rebuild();
  }

  void GainMaxColoredExpanderFilter::set_quality_factor(double new_quality)
  {
    if (!(new_quality > 0))
    {
      throw std::out_of_range("Quality factor must be a strictly positive value");
    }
    quality.store(new_quality);
    request_rebuild();
  }

  double GainMaxColoredExpanderFilter::evaluate_gain(double x) const
  {
    const double r = ratio.load();
    const double m = max_reduction.load();
    const double s = softness.load();
    const double c = color.load();
    const double q = quality.load();
    if (x == 0)
    {
      return std::pow(m, 1 / (r - 1));
    }
    const double level = -5 * std::log10(x * x + std::pow(m, 2 / (r - 1)));
    const double gain = std::pow(10.0, ((std::sqrt(s + level * level) + level) / -40) * (r - 1));
    const double exponent = -(q * (level * level));
    // With no color the bump is a signed zero whenever exp(exponent) is
    // finite (exponent <= 0), and adding a signed zero to the non-negative
    // gain changes nothing; skipping exp then gives the identical result.
    const double bump = c == 0 && exponent <= 0 ? c : c * std::exp(exponent);
    return gain + bump;
  }
}
