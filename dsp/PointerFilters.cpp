/*
 * Moves blocks of doubles between outside arrays and a filter chain. Source and sink each keep a
 * frame offset that every computed block advances and set_array rewinds. Where a whole block lies
 * in the array with a channel's samples side by side, the filters exchange pointers; otherwise
 * they copy with strides. The sink lends its array before the pull, and its compute step then
 * copies only the channels that were not written in place.
 */
#include "dsp/PointerFilters.h"

#include <algorithm>

namespace Ombra {
namespace {
/// Frames of an array of `frames` frames that remain from `offset` on, at most `size`.
std::int64_t frames_left(const void* array, std::int64_t frames, std::int64_t offset, std::int64_t size) {
  if (array == nullptr) {
    return 0;
  }
  // With 100 frames, offset 96 and size 64, 4 frames remain; past the end the negative difference
  // becomes 0. The inner max keeps the upper bound from falling under the lower one, which
  // std::clamp does not allow.
  return std::clamp<std::int64_t>(frames - offset, 0, std::max<std::int64_t>(size, 0));
}

/// Where frame `offset` of `channel` stands in an array of `frames`
/// frames, and how far apart its following frames stand.
struct ChannelRun {
  std::int64_t start;
  std::int64_t stride;
};

ChannelRun channel_run(std::int32_t channel, std::int32_t channels, std::int64_t frames, std::int64_t offset,
                       bool interleaved) {
  // For channel 1 of 2 at offset 10 in 100 frames, interleaved gives start 21 and stride 2, planar
  // gives start 110 and stride 1. An interleaved array of one channel also has stride 1, so it can
  // be used in place.
  if (interleaved) {
    return ChannelRun{offset * channels + channel, channels};
  }
  return ChannelRun{channel * frames + offset, 1};
}

/// Copies `count` samples, `from_stride` apart in `from`, to `to`, `to_stride` apart.
void copy_strided(const double* from, std::int64_t from_stride, double* to, std::int64_t to_stride,
                  std::int64_t count) {
  if (from_stride == 1 && to_stride == 1) {
    std::copy_n(from, count, to);
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    to[i * to_stride] = from[i * from_stride];
  }
}
}  // namespace

// Counts (2, 480) planar and (480, 2) interleaved both mean 2 channels of 480 frames.
ArrayLayout ArrayLayout::from_counts(std::int32_t first_count, std::int64_t second_count, bool interleaved) {
  if (interleaved) {
    return ArrayLayout{first_count, static_cast<std::int32_t>(second_count), true};
  }
  return ArrayLayout{second_count, first_count, false};
}

InPointerFilter::InPointerFilter(const double* array, std::int32_t first_count, std::int64_t second_count,
                                 bool interleaved)
    : InPointerFilter(array, ArrayLayout::from_counts(first_count, second_count, interleaved)) {}

InPointerFilter::InPointerFilter(const double* array, ArrayLayout layout)
    : TypedBaseFilter<double>(0, layout.channels),
      array(array),
      frames(layout.frames),
      channels(layout.channels),
      interleaved(layout.interleaved) {}

InPointerFilter::~InPointerFilter() = default;

void InPointerFilter::set_array(const double* new_array, std::int64_t new_frames) {
  // Channel count and interleaving stay as constructed, so the new array must share them.
  array = new_array;
  frames = new_frames;
  offset = 0;
}

void InPointerFilter::compute(std::int64_t size) {
  const std::int64_t available = frames_left(array, frames, offset, size);
  for (std::int32_t channel = 0; channel < channels; ++channel) {
    const auto port = static_cast<std::size_t>(channel);
    const ChannelRun run = channel_run(channel, channels, frames, offset, interleaved);
    // A filter with output history needs earlier samples in front of its block, so it keeps to its
    // own buffer.
    if (available == size && run.stride == 1 && output_history == 0) {
      // Downstream filters only read their inputs (see the class comment).
      output_buffers[port] = const_cast<double*>(array + run.start);
      continue;
    }
    // An earlier block may have left this port pointing into the outside array, which the writes
    // below must not touch.
    use_own_output_buffer(port);
    double* output = output_buffers[port];
    if (available > 0) {
      copy_strided(array + run.start, run.stride, output, 1, available);
    }
    std::fill(output + available, output + size, 0.0);
  }
  // Advances by the full size even past the end, so later blocks stay silent.
  offset += size;
}

OutPointerFilter::OutPointerFilter(double* array, std::int32_t first_count, std::int64_t second_count, bool interleaved)
    : OutPointerFilter(array, ArrayLayout::from_counts(first_count, second_count, interleaved)) {}

OutPointerFilter::OutPointerFilter(double* array, ArrayLayout layout)
    : TypedBaseFilter<double>(layout.channels, 0),
      array(array),
      frames(layout.frames),
      channels(layout.channels),
      interleaved(layout.interleaved) {}

OutPointerFilter::~OutPointerFilter() = default;

void OutPointerFilter::set_array(double* new_array, std::int64_t new_frames) {
  array = new_array;
  frames = new_frames;
  offset = 0;
}

void OutPointerFilter::process(std::int64_t size) {
  // Only a block that fits whole is lent: the source writes all its frames and would otherwise run
  // past the end of the array.
  const bool lends = size > 0 && frames_left(array, frames, offset, size) == size;
  for (std::int32_t channel = 0; lends && channel < channels; ++channel) {
    const ChannelRun run = channel_run(channel, channels, frames, offset, interleaved);
    if (run.stride == 1) {
      lend_to_source(channel, array + run.start);
    }
  }
  // Taken back however the pull ends: a later block must not write this array.
  struct TakeBack {
    OutPointerFilter& sink;
    bool lent;
    ~TakeBack() {
      for (std::int32_t channel = 0; lent && channel < sink.channels; ++channel) {
        sink.lend_to_source(channel, nullptr);
      }
    }
  } take_back{*this, lends};
  TypedBaseFilter<double>::process(size);
}

void OutPointerFilter::lend_to_source(std::int32_t channel, double* target) {
  const Link& link = links[static_cast<std::size_t>(channel)];
  // The sample type check is what makes the downcast below valid.
  if (link.filter != nullptr && link.filter->get_sample_type() == SampleType::float64) {
    static_cast<TypedBaseFilter<double>*>(link.filter)->lend_output_target(link.output_port, target);
  }
}

void OutPointerFilter::compute(std::int64_t size) {
  const std::int64_t writable = frames_left(array, frames, offset, size);
  for (std::int32_t channel = 0; writable > 0 && channel < channels; ++channel) {
    const ChannelRun run = channel_run(channel, channels, frames, offset, interleaved);
    const double* input = input_buffers[static_cast<std::size_t>(channel)];
    // A source that took the lend has written the array already.
    if (input != array + run.start) {
      copy_strided(input, 1, array + run.start, run.stride, writable);
    }
  }
  // The offset moves only here, after the copy, so the places lent in process() match the pointers
  // compared above.
  offset += size;
}
}  // namespace Ombra
