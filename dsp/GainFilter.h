#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <vector>

#include "dsp/TypedBaseFilter.h"

namespace Ombra
{
  /// Abstract gain curve served from a lookup table: maps a detector level,
  /// normalised by the threshold, to a gain. The table is rebuilt on a worker
  /// thread whenever a curve parameter changes; meanwhile the curve is
  /// evaluated directly, so the audio path never waits and never reads a
  /// half-built table.
  ///
  /// `compute` and the setters must be serialised by the caller; the rebuild
  /// task is the only other thread.
  class GainFilter : public TypedBaseFilter<double>
  {
  public:
    GainFilter(std::int32_t channels, std::uint32_t table_size, std::uint32_t table_resolution);
    ~GainFilter() override;

    void compute(std::int64_t size) override;

    /// Threshold as a linear power ratio; takes effect from the next block, without a rebuild.
    void set_threshold_factor(double threshold);
    /// Ratio of the curve; requests a rebuild.
    void set_ratio_factor(double ratio);
    double get_ratio_factor() const { return ratio.load(); }

    std::uint32_t get_table_size() const { return table_size; }
    std::uint32_t get_table_resolution() const { return table_resolution; }
    /// The table; only meaningful while `is_idle`.
    const std::vector<double>& get_gain_table() const { return gain_table; }

    /// True when no rebuild is under way and the table matches the curve.
    bool is_idle() const { return rebuild_state.load(std::memory_order_acquire) == RebuildState::idle; }
    /// Blocks until the last rebuild task started has finished.
    void wait_for_rebuild();

    /// The curve for a normalised level (level × inverse threshold).
    virtual double evaluate_gain(double normalised_level) const = 0;

  protected:
    /// Starts a rebuild task, or makes the running one start over. Never blocks.
    void request_rebuild();
    /// Fills the whole table on the calling thread; for the constructor of a concrete curve.
    void build_table_now();

    /// Fills the table from `evaluate_gain`, starting over whenever a restart
    /// is requested, and leaves the machinery idle.
    virtual void rebuild_table();

    /// The rebuild loop for `rebuild_table`: `prepare()` runs first and again
    /// at every restart; then `fill(sweep, entry)` runs for every entry in
    /// each of `sweep_count` sweeps. A restart request, tested before every
    /// entry, starts again at the first entry of the first sweep; the loop
    /// ends only when the machinery could go idle.
    template <class Prepare, class Fill>
    void fill_table(Prepare prepare, int sweep_count, Fill fill)
    {
      do
      {
        prepare();
        for (int sweep = 0; sweep < sweep_count; ++sweep)
        {
          for (std::uint32_t entry = 0; entry < table_size; ++entry)
          {
            if (take_restart_request())
            {
              prepare();
              sweep = 0;
              entry = 0;
            }
            fill(sweep, entry);
          }
        }
      } while (!finish_rebuild());
    }

    double inverse_threshold = 1.0;
    std::atomic<double> ratio{1.0};
    const std::uint32_t table_size;
    const std::uint32_t table_resolution;
    std::vector<double> gain_table;
    std::future<void> rebuild_handle;

  private:
    enum class RebuildState
    {
      idle,            ///< the table matches the curve
      rebuilding,      ///< a task is filling the table
      restart_pending, ///< a task is filling the table and must start over
      stalled,         ///< no task could be started; the table is stale
    };

    /// Requesters move idle/stalled → rebuilding (then start a task) and
    /// rebuilding → restart_pending; only the task moves restart_pending →
    /// rebuilding and rebuilding → idle. The task can only go idle from
    /// rebuilding, so a request that lands at any point of a rebuild, even
    /// during its last entry, makes the task start over.
    std::atomic<RebuildState> rebuild_state{RebuildState::idle};

    /// Takes a pending restart request; true if there was one. Inline: the
    /// rebuild loop asks before every entry.
    bool take_restart_request()
    {
      if (rebuild_state.load() != RebuildState::restart_pending)
      {
        return false;
      }
      // Only the rebuild task leaves restart_pending, so the store cannot race.
      rebuild_state.store(RebuildState::rebuilding);
      return true;
    }
    /// Goes idle unless a restart was requested meanwhile; true when idle.
    bool finish_rebuild();
  };
}
