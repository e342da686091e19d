#include "dsp/GainFilter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <new>

#include "dsp/OutOfRange.h"

namespace Ombra {
GainFilter::GainFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution)
    : TypedBaseFilter<double>(channels, channels),
      table_size(table_size),
      table_resolution(table_resolution),
      table_layout(table_size, table_resolution),
      pool(RebuildPool::shared()) {
  pool->attach(*this);
}

GainFilter::~GainFilter() { stop_rebuilds(); }

void GainFilter::set_threshold_factor(double threshold) {
  throw_out_of_range_unless(threshold > 0, "Threshold factor must be strictly positive value");
  inverse_threshold = 1 / threshold;
}

void GainFilter::set_ratio_factor(double new_ratio) {
  throw_out_of_range_unless(new_ratio > 0, "Ratio factor must be higher than 0");
  if (ratio.load() != new_ratio) {
    ratio.store(new_ratio);
    request_rebuild();
  }
}

void GainFilter::set_settle_frames(std::int64_t frames) {
  throw_out_of_range_unless(frames >= 0, "Settle frames must not be negative");
  settle_frames.store(frames, std::memory_order_relaxed);
}

namespace {
/// Reads `size` gains for the levels `input` from `table`, with the
/// entries that `layout` gives the normalised levels.
///
/// The entries of a chunk of samples are worked out first, into an
/// index array, and then read: that first loop has no table access, so
/// the compiler turns it into vector code, where one loop of both would
/// stay scalar. `Index` must hold every entry number; a 32-bit index is
/// the one that vector registers convert to (SSE2 on).
template <class Index>
void read_table(const double* __restrict input, double* __restrict output, std::int64_t size,
                const double* __restrict table, double inverse, const GainTableLayout& layout) {
  // Native-width positions and counts: 64-bit ones take two of the few
  // registers of a 32-bit target.
  constexpr std::ptrdiff_t chunk = 256;
  const auto frames = static_cast<std::ptrdiff_t>(size);
  const GainTableLayout grid = layout;
  Index index[chunk];
  for (std::ptrdiff_t start = 0; start < frames; start += chunk) {
    const std::ptrdiff_t count = std::min(chunk, frames - start);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      index[i] = grid.entry_for<Index>(input[start + i] * inverse);
    }
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      output[start + i] = table[index[i]];
    }
  }
}
}  // namespace

void GainFilter::compute(std::int64_t size) {
  // Acquire pairs with the release of `finish_rebuild`: a block that begins
  // idle sees every entry, and nobody writes the table until it ends.
  const bool table_current = rebuild_state.load(std::memory_order_acquire) == RebuildState::idle;
  const double inverse = inverse_threshold;
  const bool narrow_index = table_layout.size() <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    const double* input = input_buffers[channel];
    double* output = output_buffers[channel];
    if (!table_current) {
      evaluate_gains(input, output, size, inverse);
    } else if (narrow_index) {
      read_table<std::int32_t>(input, output, size, table->data(), inverse, table_layout);
    } else {
      read_table<std::int64_t>(input, output, size, table->data(), inverse, table_layout);
    }
  }
  const std::int64_t settle = settle_frames.load(std::memory_order_relaxed);
  if (frames_still < settle) {
    frames_still += size;
  }
  if (!table_current && frames_still >= settle) {
    start_settled_rebuild();
  }
}

void GainFilter::start_settled_rebuild() {
  RebuildState expected = RebuildState::settling;
  if (rebuild_state.compare_exchange_strong(expected, RebuildState::rebuilding)) {
    pool->request_worker();
  }
}

void GainFilter::evaluate_gains(const double* levels, double* gains, std::int64_t size, double inverse) const {
  for (std::int64_t i = 0; i < size; ++i) {
    gains[i] = evaluate_gain(inverse * levels[i]);
  }
}

void GainFilter::wait_for_rebuild() {
  pool->wait_until([this] {
    start_settled_rebuild();
    const RebuildState state = rebuild_state.load();
    return state == RebuildState::idle || state == RebuildState::stalled || state == RebuildState::retired;
  });
}

void GainFilter::request_rebuild() {
  frames_still = 0;
  const RebuildState start =
      settle_frames.load(std::memory_order_relaxed) > 0 ? RebuildState::settling : RebuildState::rebuilding;
  RebuildState state = rebuild_state.load();
  for (;;) {
    switch (state) {
      case RebuildState::idle:
      case RebuildState::stalled:
        if (pool->worker_count() == 0) {
          // Nobody could rebuild: keep evaluating the curve directly.
          rebuild_state.store(RebuildState::stalled);
          return;
        }
        if (rebuild_state.compare_exchange_weak(state, start)) {
          if (start == RebuildState::rebuilding) {
            pool->request_worker();
          }
          return;
        }
        break;
      case RebuildState::rebuilding:
        if (rebuild_state.compare_exchange_weak(state, RebuildState::restart_pending)) {
          return;
        }
        break;
      case RebuildState::settling:
      case RebuildState::restart_pending:
      case RebuildState::retired:
        return;
    }
  }
}

void GainFilter::build_table_now() { pool->rebuild_on_this_thread(*this); }

void GainFilter::start_first_table(const std::optional<GainTableKey>& key) {
  if (pool->worker_count() == 0) {
    build_table_now();
  } else if (take_shared_table(key)) {
    // No worker looks at a stalled filter, so none reads `table` meanwhile.
    rebuild_state.store(RebuildState::idle, std::memory_order_release);
  } else {
    request_rebuild();
  }
}

void GainFilter::stop_rebuilds() {
  if (rebuild_state.exchange(RebuildState::retired) != RebuildState::retired) {
    pool->detach(*this);
  }
}

bool GainFilter::finish_rebuild() {
  RebuildState expected = RebuildState::rebuilding;
  if (rebuild_state.compare_exchange_strong(expected, RebuildState::idle, std::memory_order_release,
                                            std::memory_order_relaxed)) {
    return true;
  }
  // A request came in during the pass: take it and start over, or leave it
  // to settle, unless the filter retired meanwhile (the only other move out
  // of restart_pending).
  const RebuildState next =
      settle_frames.load(std::memory_order_relaxed) > 0 ? RebuildState::settling : RebuildState::rebuilding;
  return !(expected == RebuildState::restart_pending && rebuild_state.compare_exchange_strong(expected, next)) ||
         next == RebuildState::settling;
}

GainTableKey GainFilter::table_key(const void* kind, std::initializer_list<double> parameters) const {
  GainTableKey key;
  key.bits[0] = reinterpret_cast<std::uintptr_t>(kind);
  key.bits[1] = (std::uint64_t{table_size} << 32) | table_resolution;
  std::size_t slot = 2;
  for (const double parameter : parameters) {
    key.bits.at(slot++) = std::bit_cast<std::uint64_t>(parameter);
  }
  return key;
}

bool GainFilter::take_shared_table(const std::optional<GainTableKey>& key) {
  if (!key) {
    return false;
  }
  std::shared_ptr<const GainTable> shared = SharedGainTables::process_store().find(*key);
  if (!shared) {
    return false;
  }
  table = std::move(shared);
  return true;
}

bool GainFilter::start_new_table() {
  if (!table_in_progress) {
    try {
      table_in_progress = std::make_shared<GainTable>(table_layout.size());
    } catch (const std::bad_alloc&) {
      // The curve keeps being evaluated directly until the next change.
      for (RebuildState state = rebuild_state.load();
           state != RebuildState::retired && !rebuild_state.compare_exchange_weak(state, RebuildState::stalled);) {
      }
      return false;
    }
  }
  table_being_built = table_in_progress->data();
  return true;
}

void GainFilter::finish_new_table(const std::optional<GainTableKey>& key) {
  if (restart_requested()) {
    return;
  }
  std::shared_ptr<const GainTable> finished = std::move(table_in_progress);
  table_being_built = nullptr;
  if (key) {
    try {
      finished = SharedGainTables::process_store().share(*key, finished);
    } catch (const std::bad_alloc&) {
      // Not shared: this filter keeps it to itself.
    }
  }
  table = std::move(finished);
}

void GainFilter::rebuild_table() {
  fill_table([] { return std::optional<GainTableKey>(); },
             [this](std::uint32_t begin, std::uint32_t end) {
               for (std::uint32_t entry = begin; entry < end && !restart_requested(); ++entry) {
                 table_being_built[entry] = evaluate_gain(table_layout.level_of(entry));
               }
             });
}
}  // namespace Ombra
