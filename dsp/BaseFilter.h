#pragma once

#include <cstdint>
#include <vector>

#include "dsp/SampleType.h"

namespace Ombra {
/// A block-processing node of the filter graph: numbered ports, sampling
/// rates and the pull that computes every upstream filter once per block.
///
/// Lifecycle, in this order:
///  1. construct (the port counts; `set_*_port_count` to change them);
///  2. `connect_input` for every input port; the rates on both sides of a
///     link must be equal, and all start at 0, so wiring comes before them;
///  3. `set_input_rate` and `set_output_rate` on every filter of the graph;
///  4. `setup`: the running state cleared (it ends with `after_setup`);
///  5. `reserve(n)`, after an optional `prepare_reserve(n)` that may run
///     beside processing: the buffers for blocks of up to n samples;
///  6. `process(size)` on the last filter, once a block: it pulls every
///     filter upstream once (`stage_inputs`, `stage_outputs`, `compute`).
/// A new rate goes back to 3, a restart to 4, longer blocks to 5.
class BaseFilter {
 public:
  BaseFilter(std::int32_t input_port_count, std::int32_t output_port_count);
  virtual ~BaseFilter();

  BaseFilter(const BaseFilter&) = delete;
  BaseFilter& operator=(const BaseFilter&) = delete;

  virtual void set_input_port_count(std::int32_t count);
  virtual void set_output_port_count(std::int32_t count);
  virtual SampleType get_sample_type() const = 0;
  /// Clears the running state; the next block starts from zero histories.
  /// The buffers stay allocated.
  virtual void setup();
  /// Allocates the buffers for blocks of up to `max_block_size` samples
  /// now, so that processing such blocks allocates nothing. Inputs linked
  /// later may still allocate on their first block.
  virtual void reserve(std::int64_t max_block_size);
  /// Allocates, aside from the buffers in use, what `reserve` of the same
  /// size would allocate, so that `reserve` then only takes it. Reads nothing
  /// that processing writes while its blocks stay within the last reserve,
  /// so it may run while another thread processes; not beside `reserve`.
  virtual void prepare_reserve(std::int64_t max_block_size);
  /// Writes `size` samples to every output buffer.
  virtual void compute(std::int64_t size) = 0;
  virtual void stage_inputs(std::int64_t size) = 0;
  virtual void stage_outputs(std::int64_t size) = 0;
  virtual void after_setup();

  /// Attaches input port `input_port` to output port `output_port` of `filter`.
  void connect_input(std::int32_t input_port, BaseFilter& filter, std::int32_t output_port);

  void set_input_rate(std::int32_t rate);
  void set_output_rate(std::int32_t rate);
  std::int32_t get_input_rate() const { return input_rate; }
  std::int32_t get_output_rate() const { return output_rate; }
  std::int64_t get_output_history() const { return output_history; }
  std::int32_t get_input_port_count() const { return input_port_count; }
  std::int32_t get_output_port_count() const { return output_port_count; }
  bool is_pending() const { return pending; }

  /// Pulls one block of `size` samples through this filter and everything upstream.
  virtual void process(std::int64_t size);
  void mark_pending();
  void process_pending(std::int64_t size);

 protected:
  struct Link {
    std::int32_t output_port = -1;
    BaseFilter* filter = nullptr;
  };

  bool pending = true;
  std::int32_t input_port_count;
  std::int32_t output_port_count;
  std::int32_t input_rate = 0;
  std::int32_t output_rate = 0;
  std::vector<Link> links;
  std::int64_t input_history = 0;
  std::int64_t output_history = 0;

  /// Blocks of `size` output samples take this many input samples. Equal
  /// rates, the common case, need no 64-bit division.
  std::int64_t input_size_for(std::int64_t size) const {
    return input_rate == output_rate ? size : size * input_rate / output_rate;
  }

 private:
  bool is_upstream_of(const BaseFilter& filter) const;
};
}  // namespace Ombra
