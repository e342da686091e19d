/*
 * Maps each supported C++ sample type to its numeric code at compile time, so templated filters
 * can report their type and readers can choose a conversion.
 */
#pragma once

#include <cstdint>

namespace Ombra {
/// Sample type codes that filters report through `get_sample_type`.
enum class SampleType : std::int32_t {
  int16 = 0,
  int32 = 1,
  int64 = 2,
  float32 = 3,
  float64 = 4,
};

// Left undefined, so using an unsupported sample type fails to compile.
template <class DataType>
struct SampleTypeOf;
template <>
struct SampleTypeOf<std::int16_t> {
  static constexpr SampleType value = SampleType::int16;
};
template <>
struct SampleTypeOf<std::int32_t> {
  static constexpr SampleType value = SampleType::int32;
};
template <>
struct SampleTypeOf<std::int64_t> {
  static constexpr SampleType value = SampleType::int64;
};
template <>
struct SampleTypeOf<float> {
  static constexpr SampleType value = SampleType::float32;
};
template <>
struct SampleTypeOf<double> {
  static constexpr SampleType value = SampleType::float64;
};
}  // namespace Ombra
