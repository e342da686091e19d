// Conversions between linear values and decibels, and their printed form.
#pragma once

#include <cmath>
#include <string>

namespace tamblor::render {

// -infinity for silence.
inline double amplitude_to_db(double amplitude) { return 20.0 * std::log10(std::abs(amplitude)); }
inline double power_to_db(double power) { return 10.0 * std::log10(power); }
inline double db_to_amplitude(double db) { return std::pow(10.0, db / 20.0); }

// One decimal; "-inf" for silence.
std::string format_db(double db);

}  // namespace tamblor::render
