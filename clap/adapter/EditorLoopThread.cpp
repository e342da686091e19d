/*
 * Runs a thread that polls the editor's connection and a steady clock, and wakes the host when
 * either is due. The thread leaves what is due in atomic flags; Take empties them on the main
 * thread and signals the eventfd, so that the connection is polled again. Stop uses the same
 * eventfd to end the wait before it joins.
 */
#include "clap/adapter/EditorLoopThread.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <system_error>

namespace tamblor {

bool EditorLoopThread::Start(int fd, int periodMs, Wake wake, const void* context) {
  if (thread_.joinable() || periodMs <= 0 || wake == nullptr) return false;
  signalFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (signalFd_ < 0) return false;
  stopping_ = false;
  readable_ = tick_ = waiting_ = false;
  try {
    thread_ = std::thread([=, this] { Run(fd, periodMs, wake, context); });
  } catch (const std::system_error&) {
    close(signalFd_);
    signalFd_ = -1;
    return false;
  }
  return true;
}

void EditorLoopThread::Stop() {
  if (!thread_.joinable()) return;
  // Set before the signal, so the woken thread sees it and leaves.
  stopping_ = true;
  Signal();
  thread_.join();
  close(signalFd_);
  signalFd_ = -1;
  readable_ = tick_ = waiting_ = false;
}

// A host that answers the request at once, on the thread that asked, is
// served at a later callback: the editor is never touched off the main thread.
EditorLoopThread::Due EditorLoopThread::Take() {
  if (std::this_thread::get_id() == loopThread_.load() || !thread_.joinable()) return {};
  waiting_ = false;
  const Due due{readable_.exchange(false), tick_.exchange(false)};
  // Watching the connection again.
  Signal();
  return due;
}

void EditorLoopThread::Signal() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(signalFd_, &one, sizeof one);
}

void EditorLoopThread::Run(int fd, int periodMs, Wake wake, const void* context) {
  loopThread_ = std::this_thread::get_id();
  pthread_setname_np(pthread_self(), "editor-loop");
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(periodMs);
  Clock::time_point nextTick = Clock::now() + period;
  while (!stopping_) {
    const auto untilTick = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count();
    // poll skips a negative descriptor; a connection still unread would otherwise end every wait
    // at once and spin the thread.
    pollfd watched[2] = {{signalFd_, POLLIN, 0}, {waiting_ ? -1 : fd, POLLIN, 0}};
    poll(watched, 2, untilTick > 0 ? int(untilTick) : 0);
    if ((watched[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      // One read resets the eventfd's count, however many signals came; left unread it would keep
      // poll from waiting.
      [[maybe_unused]] const ssize_t read = ::read(signalFd_, &count, sizeof count);
    }
    if (stopping_) break;
    bool due = false;
    if ((watched[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
      readable_ = true;
      due = true;
    }
    if (const Clock::time_point now = Clock::now(); now >= nextTick) {
      tick_ = true;
      due = true;
      // Counted from now, so missed ticks are not made up: with a period of 16, a tick due at 16
      // but seen at 20 is followed by one at 36.
      nextTick = now + period;
    }
    if (due) {
      waiting_ = true;
      wake(context);
    }
  }
}

}  // namespace tamblor
