#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "dsp/WorkerWakeup.h"

namespace Ombra::testing {
TEST(WorkerWakeup, EveryPostWakesAWorkerOfItsOwnWhetherOnePollsOrAllSleep) {
  // Each worker waits once, so none can come back for a wake-up meant for
  // another: a post that leaves the waking to the poller must not strand
  // a sleeper. Posts come back to back, one by one or all in one, while
  // the first worker still polls (it would for far longer than a round).
  constexpr int workers = 4;
  constexpr int rounds = 100;
  WorkerWakeup wakeup;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k) {
      threads.emplace_back([&] { wakeup.wait(std::chrono::seconds(30)); });
    }
    if (round % 2 == 0) {
      for (int k = 0; k < workers; ++k) {
        wakeup.post();
      }
    } else {
      wakeup.post(workers);
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
  }
}
}  // namespace Ombra::testing
