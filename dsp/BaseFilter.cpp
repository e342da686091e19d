#include "dsp/BaseFilter.h"

#include <stdexcept>
#include <string>

namespace Ombra {
namespace {
// The pull's failures, kept out of line so that the pull itself needs no
// stack frame for building an exception.
[[noreturn]] [[gnu::noinline]] void fail(const char* message) { throw std::runtime_error(message); }

[[noreturn]] [[gnu::noinline]] void fail_unconnected(std::int32_t port) {
  throw std::runtime_error("Input port " + std::to_string(port) + " is not connected");
}
}  // namespace

BaseFilter::BaseFilter(std::int32_t input_port_count, std::int32_t output_port_count)
    : input_port_count(input_port_count),
      output_port_count(output_port_count),
      links(static_cast<std::size_t>(input_port_count)) {}

BaseFilter::~BaseFilter() = default;

void BaseFilter::set_input_port_count(std::int32_t count) {
  links.resize(static_cast<std::size_t>(count));
  input_port_count = count;
}

void BaseFilter::set_output_port_count(std::int32_t count) { output_port_count = count; }

void BaseFilter::setup() { after_setup(); }

void BaseFilter::after_setup() {}

void BaseFilter::reserve(std::int64_t) {}

void BaseFilter::prepare_reserve(std::int64_t) {}

void BaseFilter::connect_input(std::int32_t input_port, BaseFilter& filter, std::int32_t output_port) {
  if (output_port < 0 || output_port >= filter.output_port_count) {
    throw std::runtime_error("Output port does not exist for this filter");
  }
  if (input_port < 0 || input_port >= input_port_count) {
    throw std::runtime_error("Input port doesn't exist for this filter");
  }
  // The pull recurses along the links, so a loop would never end.
  if (&filter == this || is_upstream_of(filter)) {
    throw std::runtime_error("Connecting these filters would create a cycle");
  }
  links[static_cast<std::size_t>(input_port)] = Link{output_port, &filter};
  if (filter.output_rate != input_rate) {
    throw std::runtime_error(
        "Input sample rate from this filter must be equal to the output sample rate of the connected filter");
  }
}

bool BaseFilter::is_upstream_of(const BaseFilter& filter) const {
  for (const Link& link : filter.links) {
    if (link.filter == this || (link.filter != nullptr && is_upstream_of(*link.filter))) {
      return true;
    }
  }
  return false;
}

void BaseFilter::set_input_rate(std::int32_t rate) {
  input_rate = rate;
  if (output_rate == 0) {
    output_rate = rate;
  }
  setup();
}

void BaseFilter::set_output_rate(std::int32_t rate) {
  output_rate = rate;
  setup();
}

void BaseFilter::process(std::int64_t size) {
  for (const Link& link : links) {
    if (link.filter != nullptr) {
      link.filter->mark_pending();
    }
  }
  pending = true;
  process_pending(size);
}

void BaseFilter::mark_pending() {
  for (const Link& link : links) {
    if (link.filter != nullptr) {
      link.filter->mark_pending();
    }
  }
  pending = true;
}

void BaseFilter::process_pending(std::int64_t size) {
  // A block of no samples computes nothing; a negative length is treated alike.
  if (size <= 0) {
    return;
  }
  if (output_rate == 0) [[unlikely]] {
    fail("Output sampling rate is 0, must be non 0 to compute the needed size for filters processing");
  }
  if (!pending) {
    return;
  }
  const std::int64_t input_size = input_size_for(size);
  // Every filter reads as many input samples as it writes output samples;
  // a shorter input would be read past its end.
  if (input_port_count > 0 && input_size < size) [[unlikely]] {
    fail("Input sampling rate must not be lower than the output sampling rate");
  }
  // `links` has one entry per input port, in port order.
  for (const Link& link : links) {
    if (link.filter == nullptr) [[unlikely]] {
      fail_unconnected(static_cast<std::int32_t>(&link - links.data()));
    }
    link.filter->process_pending(input_size);
  }
  stage_inputs(input_size);
  stage_outputs(size);
  compute(size);
  pending = false;
}
}  // namespace Ombra
