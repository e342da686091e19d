#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace Ombra {
/// Which level each entry of a gain table holds the gain of, and which entry
/// serves a given normalised level.
///
/// The first `linear_size` entries are a linear grid: entry i holds the
/// gain of i / resolution. Its steps are fine in decibels only well above
/// the first entries (at entry 64 a step is 0.07 dB, at entry 1 it is 3 dB),
/// so the levels under the 64th entry are served by a second grid, fine in
/// decibels, after the linear one: the largest power of two not above
/// 64 / resolution (`fine_top`) and the `fine_octaves` octaves under it,
/// each split into 2^`fine_bits` cells of equal ratio, one entry per cell,
/// holding the gain at the cell's geometric centre. A level's cell is its
/// binary exponent and the top `fine_bits` bits of its mantissa, read from
/// the bits of the double: no logarithm per sample. A cell spans at most
/// 10 log10(1 + 2^-fine_bits) = 0.0085 dB, so no level is more than half
/// that from the level whose gain it gets.
///
/// Levels under the fine grid (and 0) read linear entry 0; a curve puts its
/// limit at 0 there. Every other level, negative and NaN ones included, is
/// served by the linear grid exactly as if there were no fine grid.
class GainTableLayout {
 public:
  static constexpr int fine_bits = 9;
  static constexpr int fine_octaves = 48;
  static constexpr std::uint32_t fine_size = std::uint32_t{fine_octaves} << fine_bits;

  /// `linear_size` and `resolution` at least 1.
  GainTableLayout(std::uint32_t linear_size, std::uint32_t resolution)
      : linear_size(linear_size),
        resolution(resolution),
        last_linear_entry(static_cast<double>(linear_size) - 1),
        fine_top(std::ldexp(1.0, std::ilogb(64.0 / resolution))),
        fine_bottom(std::ldexp(fine_top, -fine_octaves)),
        fine_bottom_exponent(std::ilogb(fine_bottom)),
        first_fine_cell(cell_of(fine_bottom)) {}

  /// Entries of the whole table, both grids.
  std::uint32_t size() const { return linear_size + fine_size; }

  /// The normalised level whose gain `entry` holds.
  double level_of(std::uint32_t entry) const {
    if (entry < linear_size) {
      return static_cast<double>(entry) / resolution;
    }
    const std::uint32_t cell = entry - linear_size;
    constexpr std::uint32_t cells_per_octave = std::uint32_t{1} << fine_bits;
    const double steps = cells_per_octave;
    const double first_edge = steps + (cell & (cells_per_octave - 1));
    // The octave's cells end where the next one begins: their centre is
    // the geometric mean of the two edges, relative to the octave's start,
    // 2^exponent, a normal double built from its bits (exact, as is every
    // step here but the square root).
    const int exponent = fine_bottom_exponent + static_cast<int>(cell >> fine_bits);
    const double octave_start = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + exponent) << 52);
    return std::sqrt(first_edge * (first_edge + 1)) / steps * octave_start;
  }

  /// The entry for the normalised level `level`. `Index` holds every entry
  /// number; a 32-bit one converts in vector registers. Branch-free, and
  /// on 32-bit integers (the high word of the double holds the exponent
  /// and the top mantissa bits), so that a loop of these turns into vector
  /// code with SSE2.
  template <class Index>
  Index entry_for(double level) const {
    const double position = resolution * level;
    // Truncation maps (-1, 0) to entry 0; everything outside, NaN included, reads the last entry.
    const bool on_linear_grid = (position > -1.0) & (position < linear_size);
    const double clamped = on_linear_grid ? position : last_linear_entry;
    const bool on_fine_grid = (level >= fine_bottom) & (level < fine_top);
    const Index fine_entry = static_cast<Index>(cell_of(level) - first_fine_cell) + static_cast<Index>(linear_size);
    return on_fine_grid ? fine_entry : static_cast<Index>(clamped);
  }

 private:
  /// The exponent and top mantissa bits of a positive level.
  static std::int32_t cell_of(double level) {
    const auto high_word = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(level) >> 32);
    return static_cast<std::int32_t>(high_word >> (52 - 32 - fine_bits));
  }

  std::uint32_t linear_size;
  double resolution;
  double last_linear_entry;
  double fine_top;
  double fine_bottom;
  int fine_bottom_exponent;
  std::int32_t first_fine_cell;
};
}  // namespace Ombra
