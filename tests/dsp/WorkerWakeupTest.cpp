#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "dsp/WorkerWakeup.h"

namespace Ombra::testing {
TEST(WorkerWakeup, EveryPostWakesAWorkerOfItsOwnWhetherOnePollsOrAllSleep) {
  // Each worker waits once, so none can come back for a wake-up meant for
  // another: a post that leaves the waking to the poller must not strand
  // a sleeper. Posts come back to back, one by one or all in one, while
  // the first worker still polls (it would for far longer than a round).
  // A round fails when its workers are not all awake by the deadline (a
  // wake-up takes microseconds); extra wake-ups then free the stranded ones.
  constexpr int workers = 4;
  constexpr int rounds = 100;
  constexpr auto deadline = std::chrono::seconds(10);
  WorkerWakeup wakeup;
  for (int round = 0; round < rounds; ++round) {
    std::mutex mutex;
    std::condition_variable woken_changed;
    int woken = 0;
    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k) {
      threads.emplace_back([&] {
        wakeup.wait(std::chrono::seconds(30));
        std::lock_guard lock(mutex);
        ++woken;
        woken_changed.notify_all();
      });
    }
    if (round % 2 == 0) {
      for (int k = 0; k < workers; ++k) {
        wakeup.post();
      }
    } else {
      wakeup.post(workers);
    }
    int awake = 0;
    {
      std::unique_lock lock(mutex);
      woken_changed.wait_for(lock, deadline, [&] { return woken == workers; });
      awake = woken;
    }
    if (awake < workers) {
      wakeup.post(workers - awake);
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    ASSERT_EQ(awake, workers) << "round " << round << (round % 2 == 0 ? ", one post each" : ", one post for all");
  }
}
}  // namespace Ombra::testing
