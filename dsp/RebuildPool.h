#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dsp/WorkerWakeup.h"

namespace Ombra {
class GainFilter;

/// The worker threads that rebuild the gain tables of every gain filter of
/// the process, shared by all of them while any exists.
///
/// The threads are started with the pool, never by a request, one for every
/// two cores the process may run on, named "rebuild-worker" (Linux), and
/// run at the lowest normal priority whichever thread created the pool. A filter asks for
/// a worker from its audio thread with `request_worker`, which only posts a
/// wake-up; the pool's mutex is taken by workers, waiters, and filters
/// being created or destroyed, never by a request. A worker that takes a
/// filter's rebuild runs it as the coordinator; the slices of a table are
/// spread over the idle workers by `run_slices`.
class RebuildPool {
 public:
  /// The pool of the live filters, started when there is none.
  static std::shared_ptr<RebuildPool> shared();
  /// True while a pool lives, and with it its workers: some filter exists.
  static bool running();

  /// Starts up to `thread_count` workers; fewer if the system refuses.
  explicit RebuildPool(std::size_t thread_count);
  /// Stops and joins the workers.
  ~RebuildPool();

  RebuildPool(const RebuildPool&) = delete;
  RebuildPool& operator=(const RebuildPool&) = delete;

  std::size_t worker_count() const { return workers.size(); }

  /// Makes `filter` known to the workers, which take its rebuilds from then on.
  void attach(GainFilter& filter);
  /// Forgets `filter`, waiting until no worker touches it any more.
  void detach(GainFilter& filter);

  /// Wakes a worker to take a waiting rebuild. For the real-time thread.
  void request_worker();

  /// Runs a rebuild of `filter` on the calling thread, as coordinator.
  void rebuild_on_this_thread(GainFilter& filter);

  /// Calls `body(slice)` once for every slice in [0, count), on the calling
  /// thread and on whichever workers are idle; returns when all are done.
  template <class Body>
  void run_slices(std::uint32_t count, Body& body) {
    run_slices(
        count, [](void* context, std::uint32_t slice) { (*static_cast<Body*>(context))(slice); }, &body);
  }

  /// Blocks until `done()` holds, testing it whenever a rebuild ends.
  template <class Done>
  void wait_until(Done done) {
    std::unique_lock lock(mutex);
    rebuild_ended.wait(lock, done);
  }

 private:
  /// How long a worker out of work polls for the next request before it
  /// sleeps: longer than the gaps between the curve changes of automation
  /// and of a knob moved at screen rate, so that during those the audio
  /// thread posts requests without a system call.
  static constexpr std::chrono::milliseconds poll_after_work{50};

  struct Job {
    void (*body)(void*, std::uint32_t);
    void* context;
    std::uint32_t count;
    std::atomic<std::uint32_t> next{0};
    int helpers = 0;  ///< workers inside the job, under `mutex`
  };

  void run_slices(std::uint32_t count, void (*body)(void*, std::uint32_t), void* context);
  /// Lists `job` for the idle workers; false if it could not be listed.
  bool offer(Job& job);
  void work();
  static void run_claimed_slices(Job& job);
  Job* open_job() const;
  GainFilter* filter_waiting_for_a_worker() const;
  void coordinate(GainFilter& filter, std::unique_lock<std::mutex>& lock);

  WorkerWakeup wakeup;
  std::mutex mutex;
  std::condition_variable rebuild_ended;
  std::condition_variable job_left;
  std::vector<GainFilter*> filters;
  std::vector<Job*> jobs;
  bool stopping = false;
  std::vector<std::thread> workers;
};
}  // namespace Ombra
