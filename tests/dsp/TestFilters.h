#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp/TypedBaseFilter.h"

namespace Ombra::testing {
/// Source that emits a fixed sequence of samples on every output port,
/// continuing across blocks, then zeros.
template <class DataType>
class SequenceSource : public TypedBaseFilter<DataType> {
 public:
  explicit SequenceSource(std::vector<DataType> samples, std::int32_t ports = 1, std::int64_t history = 0)
      : TypedBaseFilter<DataType>(0, ports), samples(std::move(samples)) {
    this->output_history = history;
  }

  void compute(std::int64_t size) override {
    for (std::size_t port = 0; port < this->output_buffers.size(); ++port) {
      for (std::int64_t i = 0; i < size; ++i) {
        const auto index = static_cast<std::size_t>(position + i);
        this->output_buffers[port][i] = index < samples.size() ? samples[index] : DataType{};
      }
    }
    position += size;
    ++computed;
  }

  int computed = 0;

 private:
  std::vector<DataType> samples;
  std::int64_t position = 0;
};

/// Pass-through filter (input port 0 to every output, zeros without
/// inputs) that records what it sees: its name in a shared log, the
/// history in front of each input and output block, and the input pointers.
class ProbeFilter : public TypedBaseFilter<double> {
 public:
  ProbeFilter(std::int32_t inputs, std::int32_t outputs, std::vector<std::string>* log = nullptr, std::string name = {})
      : TypedBaseFilter<double>(inputs, outputs), log(log), name(std::move(name)) {}

  void set_histories(std::int64_t input, std::int64_t output) {
    input_history = input;
    output_history = output;
  }

  void compute(std::int64_t size) override {
    if (log != nullptr) {
      log->push_back(name);
    }
    seen_inputs.assign(input_buffers.size(), {});
    for (std::size_t port = 0; port < input_buffers.size(); ++port) {
      seen_inputs[port].assign(input_buffers[port] - input_history, input_buffers[port] + size);
    }
    seen_input_pointers.assign(input_buffers.begin(), input_buffers.end());
    seen_output_history.assign(output_buffers.size(), {});
    for (std::size_t port = 0; port < output_buffers.size(); ++port) {
      seen_output_history[port].assign(output_buffers[port] - output_history, output_buffers[port]);
      for (std::int64_t i = 0; i < size; ++i) {
        output_buffers[port][i] = input_buffers.empty() ? 0.0 : input_buffers[0][i];
      }
    }
  }

  std::vector<std::vector<double>> seen_inputs;
  std::vector<const double*> seen_input_pointers;
  std::vector<std::vector<double>> seen_output_history;

 private:
  std::vector<std::string>* log;
  std::string name;
};
}  // namespace Ombra::testing
