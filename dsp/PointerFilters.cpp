#include "dsp/PointerFilters.h"

#include <algorithm>

namespace Ombra
{
  namespace
  {
    /// Frames of an array of `frames` frames that remain from `offset` on, at most `size`.
    std::int64_t frames_left(const void* array, std::int64_t frames, std::int64_t offset, std::int64_t size)
    {
      if (array == nullptr)
      {
        return 0;
      }
      return std::clamp<std::int64_t>(frames - offset, 0, std::max<std::int64_t>(size, 0));
    }
  }

  ArrayLayout ArrayLayout::from_counts(std::int32_t first_count, std::int64_t second_count, bool interleaved)
  {
    if (interleaved)
    {
      return ArrayLayout{first_count, static_cast<std::int32_t>(second_count), true};
    }
    return ArrayLayout{second_count, first_count, false};
  }

  InPointerFilter::InPointerFilter(const double* array, std::int32_t first_count, std::int64_t second_count, bool interleaved)
    : InPointerFilter(array, ArrayLayout::from_counts(first_count, second_count, interleaved))
  {
  }

  InPointerFilter::InPointerFilter(const double* array, ArrayLayout layout)
    : TypedBaseFilter<double>(0, layout.channels), array(array), frames(layout.frames), channels(layout.channels), interleaved(layout.interleaved)
  {
  }

  InPointerFilter::~InPointerFilter() = default;

  void InPointerFilter::set_array(const double* new_array, std::int64_t new_frames)
  {
    array = new_array;
    frames = new_frames;
    offset = 0;
  }

  void InPointerFilter::compute(std::int64_t size)
  {
    const std::int64_t available = frames_left(array, frames, offset, size);
    for (std::int32_t channel = 0; channel < channels; ++channel)
    {
      double* output = output_buffers[static_cast<std::size_t>(channel)];
      if (interleaved)
      {
        for (std::int64_t frame = 0; frame < available; ++frame)
        {
          output[frame] = array[(offset + frame) * channels + channel];
        }
      }
      else
      {
        std::copy_n(array + channel * frames + offset, available, output);
      }
      std::fill(output + available, output + size, 0.0);
    }
    offset += size;
  }

  OutPointerFilter::OutPointerFilter(double* array, std::int32_t first_count, std::int64_t second_count, bool interleaved)
    : OutPointerFilter(array, ArrayLayout::from_counts(first_count, second_count, interleaved))
  {
  }

  OutPointerFilter::OutPointerFilter(double* array, ArrayLayout layout)
    : TypedBaseFilter<double>(layout.channels, 0), array(array), frames(layout.frames), channels(layout.channels), interleaved(layout.interleaved)
  {
  }

  OutPointerFilter::~OutPointerFilter() = default;

  void OutPointerFilter::set_array(double* new_array, std::int64_t new_frames)
  {
    array = new_array;
    frames = new_frames;
    offset = 0;
  }

  void OutPointerFilter::compute(std::int64_t size)
  {
    const std::int64_t writable = frames_left(array, frames, offset, size);
    for (std::int32_t channel = 0; channel < channels; ++channel)
    {
      const double* input = input_buffers[static_cast<std::size_t>(channel)];
      if (interleaved)
      {
        for (std::int64_t frame = 0; frame < writable; ++frame)
        {
          array[(offset + frame) * channels + channel] = input[frame];
        }
      }
      else
      {
        std::copy_n(input, writable, array + channel * frames + offset);
      }
    }
    offset += size;
  }
}
