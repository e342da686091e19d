#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Where a host array keeps its samples: `channels` runs of `frames`
/// samples (planar), or `frames` runs of one sample per channel (interleaved).
struct ArrayLayout {
  std::int64_t frames;
  std::int32_t channels;
  bool interleaved;

  /// The counts read as a table of `first_count` rows by `second_count`
  /// columns, a row per channel when planar and a row per frame when interleaved.
  static ArrayLayout from_counts(std::int32_t first_count, std::int64_t second_count, bool interleaved);
};

/// Source that reads an outside array into its output buffers, one output
/// port per channel; frames past the end of the array read as zeros.
///
/// A block that the array holds whole, a channel's samples side by side, is
/// not copied: the channel's output buffer is the array itself for that
/// block, read in place by the filters downstream (none writes its inputs).
/// The array must then stay as it is until the block has been pulled through.
class InPointerFilter : public TypedBaseFilter<double> {
 public:
  InPointerFilter(const double* array, std::int32_t first_count, std::int64_t second_count, bool interleaved);
  ~InPointerFilter() override;

  /// Points the filter at a new array and rewinds to its first frame.
  void set_array(const double* new_array, std::int64_t new_frames);

  void compute(std::int64_t size) override;

 protected:
  std::int64_t offset = 0;
  const double* array;
  std::int64_t frames;
  std::int32_t channels;
  bool interleaved;

 private:
  InPointerFilter(const double* array, ArrayLayout layout);
};

/// Sink that writes its input buffers into an outside array, one input port
/// per channel; frames that do not fit in the array are dropped.
///
/// For a block that fits in the array whole, each channel whose samples
/// stand side by side there is lent to its source as the source's output
/// target (`TypedBaseFilter::lend_output_target`) for the pull: the source
/// writes the array itself and nothing is copied.
class OutPointerFilter : public TypedBaseFilter<double> {
 public:
  OutPointerFilter(double* array, std::int32_t first_count, std::int64_t second_count, bool interleaved);
  ~OutPointerFilter() override;

  /// Points the filter at a new array and rewinds to its first frame.
  void set_array(double* new_array, std::int64_t new_frames);

  void process(std::int64_t size) override;
  void compute(std::int64_t size) override;

 protected:
  std::int64_t offset = 0;
  double* array;
  std::int64_t frames;
  std::int32_t channels;
  bool interleaved;

 private:
  OutPointerFilter(double* array, ArrayLayout layout);
  /// Lends channel `channel`'s place in the array from frame `offset` on
  /// (or null, taking the lend back) to the filter that feeds it, if that
  /// is a filter of doubles.
  void lend_to_source(std::int32_t channel, double* target);
};
}  // namespace Ombra
