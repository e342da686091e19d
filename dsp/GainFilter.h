#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/GainTableLayout.h"
#include "dsp/RebuildPool.h"
#include "dsp/SharedGainTables.h"
#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Abstract gain curve served from a lookup table: maps a detector level,
/// normalised by the threshold, to a gain. The table holds a linear grid
/// and, for the lowest levels, a grid fine in decibels (`GainTableLayout`),
/// built together and read together. The table is rebuilt by the
/// workers of the shared `RebuildPool` whenever a curve parameter changes
/// (once the curve has held still for the settle time, see
/// `set_settle_frames`); meanwhile the curve is evaluated directly, so the
/// audio path never waits and never reads a half-built table.
///
/// A finished table is immutable; a curve that gives a key
/// (`fill_table`) shares it with every filter of the process whose curve
/// has the same key, through `SharedGainTables`: a change replaces the
/// filter's table with another, never writes it. A table is freed with its
/// last user, by a rebuild or a destructor, never by `compute`.
///
/// `compute` and the setters must be serialised by the caller; the pool's
/// workers are the only other threads.
class GainFilter : public TypedBaseFilter<double> {
 public:
  GainFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution);
  ~GainFilter() override;

  /// Audio thread; never blocks, allocates or takes a lock: reads the table only
  /// when idle, else evaluates the curve directly.
  void compute(std::int64_t size) override;

  /// Setters: one thread at a time, serialised with `compute` by the caller; they
  /// never block or allocate, at most wake a worker, and throw std::out_of_range
  /// for a value outside their domain.
  /// Threshold as a linear power ratio; takes effect from the next block, without a rebuild.
  void set_threshold_factor(double threshold);
  /// Ratio of the curve; requests a rebuild when it changes.
  void set_ratio_factor(double ratio);
  double get_ratio_factor() const { return ratio.load(); }
  /// Frames of audio the curve must hold still, after a change, before a
  /// rebuild starts: while a curve moves at every block, the blocks take
  /// the direct path and no worker starts a table it would throw away. 0,
  /// the default, starts a rebuild at the change itself; `wait_for_rebuild`
  /// starts a settling one at once. Throws std::out_of_range for a
  /// negative count.
  void set_settle_frames(std::int64_t frames);

  /// Entries of the linear grid.
  std::uint32_t get_table_size() const { return table_size; }
  std::uint32_t get_table_resolution() const { return table_resolution; }
  const GainTableLayout& get_table_layout() const { return table_layout; }
  /// The table, both grids as `get_table_layout` lays them out (the linear
  /// one first); only meaningful while `is_idle`.
  const GainTable& get_gain_table() const { return *table; }
  /// The table in use, to watch its lifetime; not for the audio thread.
  std::weak_ptr<const GainTable> watch_gain_table() const { return table; }

  /// True when no rebuild is under way and the table matches the curve.
  bool is_idle() const { return rebuild_state.load(std::memory_order_acquire) == RebuildState::idle; }
  /// Blocks until no rebuild is under way, waiting for a worker or for the
  /// curve to settle (it starts that one at once): the filter is idle, or
  /// stalled for want of workers. Takes the pool's mutex;
  /// not for the audio thread, except when rendering offline.
  void wait_for_rebuild();

  /// The curve for a normalised level (level × inverse threshold). Audio thread
  /// and the pool's workers at once: reads only, never blocks or allocates.
  virtual double evaluate_gain(double normalised_level) const = 0;
  /// `evaluate_gain(inverse * levels[i])` for `size` levels: the direct
  /// path of a block. A curve overrides it to work out the terms that do
  /// not depend on the level once.
  virtual void evaluate_gains(const double* levels, double* gains, std::int64_t size, double inverse) const;

 protected:
  /// Hands a rebuild to the pool's workers, or makes the running one start
  /// over. Never blocks, takes no lock and allocates nothing.
  void request_rebuild();
  /// Fills the whole table on the calling thread and the idle workers, and
  /// returns when it is done; for the constructor of a concrete curve. Blocks.
  void build_table_now();
  /// The first table without waiting for it, for the constructor of a
  /// concrete curve: the live table of `key` when there is one (the filter
  /// is idle on return), else a rebuild handed to the workers while the
  /// blocks evaluate the curve directly. Without workers it is built now.
  void start_first_table(const std::optional<GainTableKey>& key);
  /// Ends the rebuilds for good: a running one stops at its next entry,
  /// and on return no worker touches the filter. For the destructor of a
  /// concrete curve, before its members go. Blocks on the pool's mutex.
  void stop_rebuilds();

  /// Fills the table from `evaluate_gain` at the levels of the layout,
  /// starting over whenever a restart is requested, and leaves the
  /// machinery idle. Runs on one thread, the rebuild's coordinator, a pool
  /// worker; `fill_table` spreads the entries. Never takes a lock the audio
  /// thread may hold.
  virtual void rebuild_table();

  /// The rebuild loop for `rebuild_table`: `prepare()` runs first and again
  /// at every restart, with no `fill` running, and returns the key of the
  /// curve it took, or none for a table of this filter's own. A live table
  /// of that key is taken as it is; else `fill(begin, end)` runs for
  /// consecutive slices of entries that together cover a new table (both
  /// grids, `get_table_layout().size()` entries, at `table_being_built`),
  /// on several threads at once. `fill` tests `restart_requested()` before
  /// every entry and returns at once when it holds; the pass then ends and
  /// the loop starts over from the first entry. The loop ends only when the
  /// machinery could go idle.
  template <class Prepare, class Fill>
  void fill_table(Prepare prepare, Fill fill) {
    const std::uint32_t entries = table_layout.size();
    const std::uint32_t slice_length = std::max(entries / max_slices, min_slice_length);
    const std::uint32_t slice_count = (entries + slice_length - 1) / slice_length;
    auto fill_slice = [&](std::uint32_t slice) {
      const std::uint32_t begin = slice * slice_length;
      fill(begin, std::min(entries, begin + slice_length));
    };
    do {
      const std::optional<GainTableKey> key = prepare();
      if (!take_shared_table(key)) {
        if (!start_new_table()) {
          return;
        }
        pool->run_slices(slice_count, fill_slice);
        finish_new_table(key);
      }
    } while (!finish_rebuild());
  }

  /// The key of a table of this filter's grid for a curve of `kind` (the
  /// address of a tag of the curve's class) with these parameters.
  GainTableKey table_key(const void* kind, std::initializer_list<double> parameters) const;

  /// True when the pass under way must end: a change asks for a restart, or
  /// the filter is being destroyed. Inline: `fill` asks before every entry.
  bool restart_requested() const { return rebuild_state.load(std::memory_order_relaxed) != RebuildState::rebuilding; }

  double inverse_threshold = 1.0;
  std::atomic<double> ratio{1.0};
  const std::uint32_t table_size;
  const std::uint32_t table_resolution;
  const GainTableLayout table_layout;
  /// The entries a pass of `fill_table` fills: a table of this filter's
  /// own, not shared until it is finished.
  double* table_being_built = nullptr;

 private:
  friend class RebuildPool;

  /// Slices of a table: enough for every worker to take several, none so
  /// short that claiming it costs more than filling it.
  static constexpr std::uint32_t max_slices = 32;
  static constexpr std::uint32_t min_slice_length = 4096;

  enum class RebuildState {
    idle,             ///< the table matches the curve
    settling,         ///< the table is stale; a rebuild starts once the curve holds still
    rebuilding,       ///< a rebuild fills the table, or waits for a worker
    restart_pending,  ///< a rebuild fills the table and must start over
    stalled,          ///< the pool has no worker; the table is stale
    retired,          ///< the filter is being destroyed; no more rebuilds
  };

  /// Requesters move idle/stalled → rebuilding (then wake a worker), or
  /// → settling when there is a settle time, and rebuilding →
  /// restart_pending; `compute` and `wait_for_rebuild` move settling →
  /// rebuilding (then wake a worker); only the coordinator moves
  /// restart_pending → rebuilding (or → settling, ending its rebuild, when
  /// there is a settle time) and rebuilding → idle; `stop_rebuilds` moves
  /// any state to retired. The coordinator can only go idle from
  /// rebuilding, so a request that lands at any point of a rebuild, even
  /// during its last entry, makes it start over.
  /// Stalled until the first table is built: there is none to read.
  std::atomic<RebuildState> rebuild_state{RebuildState::stalled};

  /// A rebuild is waiting for a coordinator or running; for the pool.
  bool wants_worker() const {
    const RebuildState state = rebuild_state.load();
    return state == RebuildState::rebuilding || state == RebuildState::restart_pending;
  }
  /// Goes idle unless a restart was requested meanwhile, which it then
  /// takes, or leaves to settle; true when the rebuild is over (idle,
  /// settling or retired).
  bool finish_rebuild();
  /// Hands a settling rebuild to the pool's workers. Never blocks.
  void start_settled_rebuild();

  /// For `fill_table`, on the coordinator. Takes the live table of `key`
  /// if there is one; true then.
  bool take_shared_table(const std::optional<GainTableKey>& key);
  /// Makes a table of this filter's own to fill, unless the last one is
  /// unfinished still; false, and the filter stalls, when memory runs out.
  bool start_new_table();
  /// Puts the table just filled in use and shares it under `key`, unless
  /// the pass was cut short.
  void finish_new_table(const std::optional<GainTableKey>& key);

  /// The table in use; written by the coordinator only, while no block
  /// reads it (`rebuild_state` is not idle). The table it replaces goes
  /// with its last user.
  std::shared_ptr<const GainTable> table;
  /// The table the passes fill, until it is finished.
  std::shared_ptr<GainTable> table_in_progress;

  std::atomic<std::int64_t> settle_frames{0};
  /// Frames computed since the last curve change, counted up to
  /// `settle_frames`; by the setters and `compute` only.
  std::int64_t frames_still = 0;

  std::shared_ptr<RebuildPool> pool;
  /// A thread runs `rebuild_table`; guarded by the pool's mutex.
  bool has_coordinator = false;
};
}  // namespace Ombra
