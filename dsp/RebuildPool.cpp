#include "dsp/RebuildPool.h"

#include <algorithm>
#include <bit>
#include <new>
#include <system_error>

#include "dsp/GainFilter.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Ombra {
namespace {
/// Workers yield to every thread at normal priority, the audio thread of a
/// host that does not raise it among them, and rebuild with what is left
/// (which a thread waiting for a table leaves them). A thread inherits the
/// scheduling of the thread that creates it, so a pool first needed on a
/// real-time thread drops that too.
void use_lowest_priority() {
#ifdef _WIN32
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#else
  const sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);  // the lowest nice value
#endif
}

/// The cores the process may run on, from its affinity mask: a process
/// pinned to a few cores gets a pool for those, not for the machine.
std::size_t usable_cores() {
#ifdef _WIN32
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 && process_mask != 0) {
    return static_cast<std::size_t>(std::popcount(process_mask));
  }
#else
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return static_cast<std::size_t>(CPU_COUNT(&allowed));
  }
#endif
  return std::thread::hardware_concurrency();
}

/// Half the usable cores, at least one and no more than eight.
std::size_t default_thread_count() { return std::clamp<std::size_t>(usable_cores() / 2, 1, 8); }

/// Pools alive in the process. Constant-initialised and never destroyed, so
/// that a module exit that a host calls from its own exit handlers, after
/// the module's have run, still reads it.
constinit std::atomic<std::size_t> live_pools{0};
}  // namespace

std::shared_ptr<RebuildPool> RebuildPool::shared() {
  static std::mutex guard;
  // Held weakly, so the pool ends with its last owner and the next call starts another.
  static std::weak_ptr<RebuildPool> current;
  std::lock_guard lock(guard);
  std::shared_ptr<RebuildPool> pool = current.lock();
  if (!pool) {
    pool = std::make_shared<RebuildPool>(default_thread_count());
    current = pool;
  }
  return pool;
}

bool RebuildPool::running() { return live_pools.load() > 0; }

RebuildPool::RebuildPool(std::size_t thread_count) {
  workers.reserve(thread_count);
  for (std::size_t i = 0; i < thread_count; ++i) {
    try {
      workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // The workers started so far do the work; with none, filters stall.
      break;
    }
  }
  live_pools.fetch_add(1);
}

RebuildPool::~RebuildPool() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wakeup.post(static_cast<std::int32_t>(workers.size()));
  for (std::thread& worker : workers) {
    worker.join();
  }
  live_pools.fetch_sub(1);
}

void RebuildPool::attach(GainFilter& filter) {
  std::lock_guard lock(mutex);
  filters.push_back(&filter);
}

void RebuildPool::detach(GainFilter& filter) {
  std::unique_lock lock(mutex);
  // The wait returns with the mutex held, so no worker can take the filter between this test and
  // its removal from the list.
  rebuild_ended.wait(lock, [&] { return !filter.has_coordinator; });
  std::erase(filters, &filter);
}

void RebuildPool::request_worker() { wakeup.post(); }

void RebuildPool::rebuild_on_this_thread(GainFilter& filter) {
  std::unique_lock lock(mutex);
  // Announced under the lock, so that no worker takes the rebuild as well.
  filter.rebuild_state.store(GainFilter::RebuildState::rebuilding);
  coordinate(filter, lock);
}

// Entered and left with the lock held. The flag keeps workers off this filter while the lock is
// released for the rebuild.
void RebuildPool::coordinate(GainFilter& filter, std::unique_lock<std::mutex>& lock) {
  filter.has_coordinator = true;
  lock.unlock();
  filter.rebuild_table();
  lock.lock();
  filter.has_coordinator = false;
  // Wakes all waiters, because detach and wait_until wait here for different conditions.
  rebuild_ended.notify_all();
}

void RebuildPool::run_slices(std::uint32_t count, void (*body)(void*, std::uint32_t), void* context) {
  // The job lives on this stack frame, so the function must not return while a worker still holds
  // a pointer to it.
  Job job{body, context, count};
  if (count > 1 && !workers.empty() && offer(job)) {
    // The calling thread takes a share itself: 8 slices with 3 workers post min(7, 3) = 3
    // wake-ups.
    wakeup.post(static_cast<std::int32_t>(std::min<std::size_t>(count - 1, workers.size())));
  }
  run_claimed_slices(job);
  std::unique_lock lock(mutex);
  // Unlisted before the wait, so no new helper can join while the present ones finish.
  std::erase(jobs, &job);
  job_left.wait(lock, [&] { return job.helpers == 0; });
}

bool RebuildPool::offer(Job& job) {
  std::lock_guard lock(mutex);
  try {
    jobs.push_back(&job);
    return true;
  } catch (const std::bad_alloc&) {
    // The calling thread does every slice itself.
    return false;
  }
}

void RebuildPool::run_claimed_slices(Job& job) {
  // The atomic increment hands each slice to one thread; the counter may end above the count,
  // which just marks the job as closed.
  for (std::uint32_t slice = job.next.fetch_add(1); slice < job.count; slice = job.next.fetch_add(1)) {
    job.body(job.context, slice);
  }
}

RebuildPool::Job* RebuildPool::open_job() const {
  const auto open =
      std::find_if(jobs.begin(), jobs.end(), [](const Job* job) { return job->next.load() < job->count; });
  return open == jobs.end() ? nullptr : *open;
}

GainFilter* RebuildPool::filter_waiting_for_a_worker() const {
  const auto waiting = std::find_if(filters.begin(), filters.end(), [](const GainFilter* filter) {
    return !filter->has_coordinator && filter->wants_worker();
  });
  return waiting == filters.end() ? nullptr : *waiting;
}

void RebuildPool::work() {
#ifndef _WIN32
  // For debuggers and process lists.
  pthread_setname_np(pthread_self(), "rebuild-worker");
#endif
  use_lowest_priority();
  std::unique_lock lock(mutex);
  while (!stopping) {
    if (Job* job = open_job()) {
      ++job->helpers;
      lock.unlock();
      run_claimed_slices(*job);
      lock.lock();
      --job->helpers;
      job_left.notify_all();
    } else if (GainFilter* filter = filter_waiting_for_a_worker()) {
      coordinate(*filter, lock);
    } else {
      lock.unlock();
      wakeup.wait(poll_after_work);
      lock.lock();
    }
  }
}
}  // namespace Ombra
