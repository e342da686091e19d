/*
 * Splits the option's text at its first colon and turns it into a range only when both halves
 * parse as finite numbers, neither negative and the second larger.
 */
#include "tools/render/PlotRangeOption.h"

#include <cmath>

#include "tools/render/NumberText.h"
#include "tools/render/RenderError.h"

namespace tamblor::render {

PlotRange parse_plot_range(const std::string& text) {
  const auto colon = text.find(':');
  const auto start = colon == std::string::npos ? std::nullopt : parse_real(text.substr(0, colon));
  const auto end = colon == std::string::npos ? std::nullopt : parse_real(text.substr(colon + 1));
  // The comparisons come last because they dereference both optionals.
  if (!start || !end || !std::isfinite(*start) || !std::isfinite(*end) || *start < 0 || *end <= *start)
    throw RenderError("--plot-range expects START:END in seconds, from 0 and START before END, got \"" + text + "\"");
  return {*start, *end};
}

}  // namespace tamblor::render
