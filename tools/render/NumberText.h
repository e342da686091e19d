// Strict reading of numbers typed on the command line.
#pragma once

#include <optional>
#include <string>

namespace tamblor::render {

// The whole text must be a finite decimal number.
std::optional<double> parse_real(const std::string& text);

// The whole text must be a decimal integer that fits an int.
std::optional<int> parse_integer(const std::string& text);

// The shortest usual form: "-40", "0.01", "1.5".
std::string number_text(double value);

}  // namespace tamblor::render
