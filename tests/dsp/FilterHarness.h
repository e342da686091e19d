#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/PointerFilters.h"
#include "dsp/TypedBaseFilter.h"
#include "tests/support/TestSignal.h"

namespace Ombra::testing {
/// Feeds every input port of a filter from its own sample vector and
/// collects what the filter writes to an output port, block by block.
class FilterHarness {
 public:
  static constexpr std::int32_t rate = 48000;

  FilterHarness(TypedBaseFilter<double>& filter, std::vector<std::vector<double>> inputs)
      : filter(filter), inputs(std::move(inputs)) {
    filter.set_input_rate(rate);
    filter.set_output_rate(rate);
    for (std::size_t port = 0; port < this->inputs.size(); ++port) {
      const std::vector<double>& samples = this->inputs[port];
      sources.push_back(
          std::make_unique<InPointerFilter>(samples.data(), 1, static_cast<std::int64_t>(samples.size()), false));
      sources.back()->set_input_rate(rate);
      filter.connect_input(static_cast<std::int32_t>(port), *sources.back(), 0);
    }
  }

  /// Processes consecutive blocks of the given lengths and returns the
  /// concatenated output of `port`.
  std::vector<double> run(const std::vector<std::int64_t>& block_sizes, std::int32_t port = 0) {
    std::vector<double> output;
    for (std::int64_t size : block_sizes) {
      filter.process(size);
      const double* block = filter.get_output_buffer(port);
      output.insert(output.end(), block, block + size);
    }
    return output;
  }

  /// Processes the whole input as one block.
  std::vector<double> run_whole(std::int32_t port = 0) {
    return run({static_cast<std::int64_t>(inputs.front().size())}, port);
  }

 private:
  TypedBaseFilter<double>& filter;
  std::vector<std::vector<double>> inputs;
  std::vector<std::unique_ptr<InPointerFilter>> sources;
};

/// Splits `total` samples into blocks of the repeating lengths `pattern`.
inline std::vector<std::int64_t> blocks_of(std::int64_t total, const std::vector<std::int64_t>& pattern) {
  std::vector<std::int64_t> sizes;
  for (std::size_t i = 0; total > 0; ++i) {
    const std::int64_t size = std::min(total, pattern[i % pattern.size()]);
    sizes.push_back(size);
    total -= size;
  }
  return sizes;
}
}  // namespace Ombra::testing
