#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dsp/BaseFilter.h"
#include "dsp/SampleType.h"

namespace Ombra {
/// Adds per-port sample buffers of one sample type to `BaseFilter`: the
/// history kept in front of every block, links that share a source's output
/// buffer, and conversion of inputs that come from another sample type.
///
/// A filter that reports a sample type code is a `TypedBaseFilter` of that
/// type; inputs are read through that promise.
template <class DataType>
class TypedBaseFilter : public BaseFilter {
 public:
  TypedBaseFilter(std::int32_t input_port_count, std::int32_t output_port_count);
  ~TypedBaseFilter() override;

  void set_input_port_count(std::int32_t count) override;
  void set_output_port_count(std::int32_t count) override;
  SampleType get_sample_type() const override { return SampleTypeOf<DataType>::value; }
  void setup() override;
  void reserve(std::int64_t max_block_size) override;
  void prepare_reserve(std::int64_t max_block_size) override;
  void stage_inputs(std::int64_t size) override;
  void stage_outputs(std::int64_t size) override;

  /// Sample 0 of the last block of output port `port`; the `output_history`
  /// samples in front of it hold the outputs before that block.
  const DataType* get_output_buffer(std::int32_t port) const { return output_buffers[static_cast<std::size_t>(port)]; }

  /// Until it is lent null again, the blocks of output port `port` are
  /// written straight into `target` (room for each block) instead of the
  /// port's own buffer: for a sink that would copy them there. A port that
  /// keeps a history, or a block whose inputs overlap `target`, still goes
  /// through the own buffer.
  void lend_output_target(std::int32_t port, DataType* target) {
    output_ports[static_cast<std::size_t>(port)].target = target;
  }

 protected:
  std::vector<DataType*> input_buffers;
  std::vector<DataType*> output_buffers;

  /// Points output port `port` back at its own array (if it has one), after
  /// blocks that went elsewhere.
  void use_own_output_buffer(std::size_t port) {
    if (output_ports[port].array) {
      output_buffers[port] = output_ports[port].array.get() + output_history;
    }
  }

 private:
  template <class>
  friend class TypedBaseFilter;

  /// What a port keeps beside its buffer pointer, together, since the
  /// staging of every block reads it together: one cache line serves a
  /// filter's ports, where an array of each member took one each.
  struct Port {
    /// The port's own array: the history, then room for `capacity` samples.
    std::unique_ptr<DataType[]> array;
    std::int64_t capacity = 0;
    /// Length of the block last staged through the array: the history of
    /// the next block is taken from its end, not from the end of the array.
    std::int64_t block_size = 0;
    /// Where an output port's blocks go instead of its own buffer, or null.
    DataType* target = nullptr;
  };
  std::vector<Port> input_ports;
  std::vector<Port> output_ports;
  /// True when a block of `size` samples at `target` would overlap an input of the block.
  bool overlaps_inputs(const DataType* target, std::int64_t size) const;

  /// An array made by `prepare_reserve` for a port, for `size` samples after
  /// `history` samples; once `reserve` took it, it holds the array it
  /// replaced (size 0), released by the next `prepare_reserve`.
  struct Spare {
    std::unique_ptr<DataType[]> array;
    std::int64_t history = 0;
    std::int64_t size = 0;
  };
  std::vector<Spare> spare_inputs;
  std::vector<Spare> spare_outputs;

  void reset_inputs();
  void reset_outputs();
  /// True when input port `index` is staged in an array of its own (not
  /// read from the source's output buffer).
  bool has_own_input_array(std::size_t index) const;
  /// Zeroes the history in front of a port's buffer and keeps the array;
  /// an array laid out for another history length is released.
  static void clear_port(std::int64_t history, std::unique_ptr<DataType[]>& array, DataType*& buffer,
                         std::int64_t& capacity, std::int64_t& block_size);
  /// A port grown here holds the history in front of its buffer and no block.
  static void reserve_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& array,
                           DataType*& buffer, std::int64_t& capacity, std::int64_t& block_size, Spare* spare);
  static void prepare_port(std::int64_t history, std::int64_t size, const std::unique_ptr<DataType[]>& array,
                           std::int64_t capacity, Spare& spare);
  void convert_input(const BaseFilter& source, std::int32_t source_port, DataType* destination,
                     std::int64_t size) const;

  template <class SourceType, class Convert>
  static void convert_from(const BaseFilter& source, std::int32_t source_port, DataType* destination, std::int64_t size,
                           Convert convert);

  static void stage_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& array, DataType*& buffer,
                         std::int64_t& capacity, std::int64_t& block_size);
  /// The first block of a port, or a longer one than before: a new array
  /// with the history carried over. Out of line, off the steady path.
  [[gnu::noinline]] static void grow_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& array,
                                          DataType*& buffer, std::int64_t& capacity, std::int64_t block_size);
  /// Moves the history into `grown` (of `size` samples after the history)
  /// and makes it the port's array; `grown` receives the array it replaces.
  static void install_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& grown,
                           std::unique_ptr<DataType[]>& array, DataType*& buffer, std::int64_t& capacity,
                           std::int64_t block_size);
};

template <class DataType>
TypedBaseFilter<DataType>::TypedBaseFilter(std::int32_t input_port_count, std::int32_t output_port_count)
    : BaseFilter(input_port_count, output_port_count) {
  reset_inputs();
  reset_outputs();
}

template <class DataType>
TypedBaseFilter<DataType>::~TypedBaseFilter() = default;

template <class DataType>
void TypedBaseFilter<DataType>::set_input_port_count(std::int32_t count) {
  if (count == input_port_count) {
    return;
  }
  BaseFilter::set_input_port_count(count);
  reset_inputs();
}

template <class DataType>
void TypedBaseFilter<DataType>::set_output_port_count(std::int32_t count) {
  if (count == output_port_count) {
    return;
  }
  BaseFilter::set_output_port_count(count);
  reset_outputs();
}

template <class DataType>
void TypedBaseFilter<DataType>::setup() {
  for (std::size_t port = 0; port < input_ports.size(); ++port) {
    clear_port(input_history, input_ports[port].array, input_buffers[port], input_ports[port].capacity,
               input_ports[port].block_size);
  }
  for (std::size_t port = 0; port < output_ports.size(); ++port) {
    use_own_output_buffer(port);
    clear_port(output_history, output_ports[port].array, output_buffers[port], output_ports[port].capacity,
               output_ports[port].block_size);
  }
  BaseFilter::setup();
}

template <class DataType>
void TypedBaseFilter<DataType>::clear_port(std::int64_t history, std::unique_ptr<DataType[]>& array, DataType*& buffer,
                                           std::int64_t& capacity, std::int64_t& block_size) {
  if (array && buffer == array.get() + history) {
    std::fill(array.get(), buffer, DataType{});
  } else {
    array.reset();
    buffer = nullptr;
    capacity = 0;
  }
  block_size = 0;
}

template <class DataType>
void TypedBaseFilter<DataType>::reserve(std::int64_t max_block_size) {
  if (max_block_size <= 0 || output_rate == 0) {
    return;
  }
  const std::int64_t input_size = input_size_for(max_block_size);
  for (std::size_t port = 0; port < input_ports.size(); ++port) {
    if (has_own_input_array(port)) {
      Spare* spare = port < spare_inputs.size() ? &spare_inputs[port] : nullptr;
      reserve_port(input_history, input_size, input_ports[port].array, input_buffers[port], input_ports[port].capacity,
                   input_ports[port].block_size, spare);
    }
  }
  for (std::size_t port = 0; port < output_ports.size(); ++port) {
    Spare* spare = port < spare_outputs.size() ? &spare_outputs[port] : nullptr;
    reserve_port(output_history, max_block_size, output_ports[port].array, output_buffers[port],
                 output_ports[port].capacity, output_ports[port].block_size, spare);
  }
}

template <class DataType>
void TypedBaseFilter<DataType>::prepare_reserve(std::int64_t max_block_size) {
  // Releases the spares of an earlier call, taken or not.
  spare_inputs.clear();
  spare_inputs.resize(input_ports.size());
  spare_outputs.clear();
  spare_outputs.resize(output_ports.size());
  if (max_block_size <= 0 || output_rate == 0) {
    return;
  }
  const std::int64_t input_size = input_size_for(max_block_size);
  for (std::size_t port = 0; port < input_ports.size(); ++port) {
    if (has_own_input_array(port)) {
      prepare_port(input_history, input_size, input_ports[port].array, input_ports[port].capacity, spare_inputs[port]);
    }
  }
  for (std::size_t port = 0; port < output_ports.size(); ++port) {
    prepare_port(output_history, max_block_size, output_ports[port].array, output_ports[port].capacity,
                 spare_outputs[port]);
  }
}

template <class DataType>
void TypedBaseFilter<DataType>::reserve_port(std::int64_t history, std::int64_t size,
                                             std::unique_ptr<DataType[]>& array, DataType*& buffer,
                                             std::int64_t& capacity, std::int64_t& block_size, Spare* spare) {
  if (array && capacity >= size) {
    return;
  }
  if (spare != nullptr && spare->array && spare->history == history && spare->size >= size) {
    install_port(history, spare->size, spare->array, array, buffer, capacity, block_size);
    spare->size = 0;
  } else {
    grow_port(history, size, array, buffer, capacity, block_size);
  }
  // The next block takes its history from in front of the buffer, where the
  // port now holds it, not from the end of a block the new array never held.
  block_size = 0;
}

template <class DataType>
void TypedBaseFilter<DataType>::prepare_port(std::int64_t history, std::int64_t size,
                                             const std::unique_ptr<DataType[]>& array, std::int64_t capacity,
                                             Spare& spare) {
  if (!array || capacity < size) {
    spare.array = std::make_unique_for_overwrite<DataType[]>(static_cast<std::size_t>(history + size));
    spare.history = history;
    spare.size = size;
  }
}

template <class DataType>
bool TypedBaseFilter<DataType>::has_own_input_array(std::size_t index) const {
  const Link& link = links[index];
  return link.filter != nullptr && !(input_history <= link.filter->get_output_history() &&
                                     link.filter->get_sample_type() == SampleTypeOf<DataType>::value);
}

template <class DataType>
void TypedBaseFilter<DataType>::reset_inputs() {
  const auto count = static_cast<std::size_t>(input_port_count);
  input_ports.clear();
  input_ports.resize(count);
  input_buffers.assign(count, nullptr);
}

template <class DataType>
void TypedBaseFilter<DataType>::reset_outputs() {
  const auto count = static_cast<std::size_t>(output_port_count);
  output_ports.clear();
  output_ports.resize(count);
  output_buffers.assign(count, nullptr);
}

template <class DataType>
void TypedBaseFilter<DataType>::stage_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& array,
                                           DataType*& buffer, std::int64_t& capacity, std::int64_t& block_size) {
  if (array && capacity >= size) [[likely]] {
    if (block_size > 0) {
      // Ascending, so a history longer than the last block shifts correctly
      // out of the older history. A plain loop: histories are a sample or a
      // few, far below what a library copy call pays off for.
      const DataType* previous_end = buffer + block_size;
      for (std::int64_t k = history; k > 0; --k) {
        buffer[-k] = previous_end[-k];
      }
    }
  } else {
    grow_port(history, size, array, buffer, capacity, block_size);
  }
  block_size = size;
}

template <class DataType>
void TypedBaseFilter<DataType>::grow_port(std::int64_t history, std::int64_t size, std::unique_ptr<DataType[]>& array,
                                          DataType*& buffer, std::int64_t& capacity, std::int64_t block_size) {
  // Allocated before anything is released, so a failure leaves the port as it was.
  auto grown = std::make_unique_for_overwrite<DataType[]>(static_cast<std::size_t>(history + size));
  install_port(history, size, grown, array, buffer, capacity, block_size);
}

template <class DataType>
void TypedBaseFilter<DataType>::install_port(std::int64_t history, std::int64_t size,
                                             std::unique_ptr<DataType[]>& grown, std::unique_ptr<DataType[]>& array,
                                             DataType*& buffer, std::int64_t& capacity, std::int64_t block_size) {
  if (array) {
    std::copy(buffer + block_size - history, buffer + block_size, grown.get());
  } else {
    std::fill_n(grown.get(), history, DataType{});
  }
  array.swap(grown);
  buffer = array.get() + history;
  capacity = size;
}

template <class DataType>
void TypedBaseFilter<DataType>::stage_inputs(std::int64_t size) {
  for (std::int32_t port = 0; port < input_port_count; ++port) {
    const auto index = static_cast<std::size_t>(port);
    const Link& link = links[index];
    if (link.filter == nullptr) {
      continue;
    }
    const BaseFilter& source = *link.filter;
    if (!has_own_input_array(index)) {
      input_buffers[index] =
          static_cast<const TypedBaseFilter&>(source).output_buffers[static_cast<std::size_t>(link.output_port)];
      continue;
    }
    Port& own = input_ports[index];
    stage_port(input_history, size, own.array, input_buffers[index], own.capacity, own.block_size);
    convert_input(source, link.output_port, input_buffers[index], size);
  }
}

template <class DataType>
void TypedBaseFilter<DataType>::stage_outputs(std::int64_t size) {
  for (std::size_t port = 0; port < output_buffers.size(); ++port) {
    Port& own = output_ports[port];
    if (own.target != nullptr && output_history == 0 && !overlaps_inputs(own.target, size)) {
      output_buffers[port] = own.target;
      continue;
    }
    use_own_output_buffer(port);
    stage_port(output_history, size, own.array, output_buffers[port], own.capacity, own.block_size);
  }
}

template <class DataType>
bool TypedBaseFilter<DataType>::overlaps_inputs(const DataType* target, std::int64_t size) const {
  const std::int64_t input_size = input_size_for(size);
  const std::less<const DataType*> before;
  return std::any_of(input_buffers.begin(), input_buffers.end(), [&](const DataType* input) {
    return input != nullptr && before(input, target + size) && before(target, input + input_size);
  });
}

template <class DataType>
template <class SourceType, class Convert>
void TypedBaseFilter<DataType>::convert_from(const BaseFilter& source, std::int32_t source_port, DataType* destination,
                                             std::int64_t size, Convert convert) {
  const SourceType* samples =
      static_cast<const TypedBaseFilter<SourceType>&>(source).output_buffers[static_cast<std::size_t>(source_port)];
  std::transform(samples, samples + size, destination,
                 [convert](SourceType value) { return static_cast<DataType>(convert(value)); });
}

template <class DataType>
void TypedBaseFilter<DataType>::convert_input(const BaseFilter& source, std::int32_t source_port, DataType* destination,
                                              std::int64_t size) const {
  switch (source.get_sample_type()) {
    case SampleType::int16:
      convert_from<std::int16_t>(source, source_port, destination, size,
                                 [](std::int16_t value) { return value * (1.0 / 32768); });
      break;
    case SampleType::int32:
      convert_from<std::int32_t>(source, source_port, destination, size,
                                 [](std::int32_t value) { return value * (1.0 / 2147483648.0); });
      break;
    case SampleType::int64:
      convert_from<std::int64_t>(source, source_port, destination, size,
                                 [](std::int64_t value) { return static_cast<double>(value) / 9223372036854775808.0; });
      break;
    case SampleType::float32:
      convert_from<float>(source, source_port, destination, size,
                          [](float value) { return static_cast<double>(value); });
      break;
    case SampleType::float64:
      convert_from<double>(source, source_port, destination, size, [](double value) { return value; });
      break;
    default:
      // A code outside the table has no defined reading: the block reads as silence.
      std::fill_n(destination, size, DataType{});
      break;
  }
}

extern template class TypedBaseFilter<double>;
}  // namespace Ombra
