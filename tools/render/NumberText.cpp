/*
 * Parses with std::from_chars, which skips no white space and ignores the locale, and accepts a
 * number only if it used up the whole text.
 */
#include "tools/render/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tamblor::render {

std::optional<double> parse_real(const std::string& text) {
  double value = 0.0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a minus sign but no plus.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // from_chars also reads "inf" and "nan", hence the isfinite test.
  if (begin == end || error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> parse_integer(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::string number_text(double value) {
  char text[32];
  // %g keeps six significant digits: 1234567 becomes 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace tamblor::render
