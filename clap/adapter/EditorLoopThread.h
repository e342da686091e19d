// The loop of an embedded X11 editor for a host that offers no timer: a
// thread of the plug-in's own watches the editor's connection and keeps its
// tick, and asks the host for a main-thread callback whenever either is due.
// The callback takes what is due and serves the editor on the main thread,
// as the host's timer and descriptor support would; the thread never touches
// the connection itself. While a callback waits, the thread stops watching
// the connection (which stays readable until the main thread reads it) and
// asks again at every tick.
#pragma once

#include <atomic>
#include <thread>

namespace tamblor {

class EditorLoopThread {
 public:
  using Wake = void (*)(const void* context);

  EditorLoopThread() = default;
  ~EditorLoopThread() { Stop(); }
  EditorLoopThread(const EditorLoopThread&) = delete;
  EditorLoopThread& operator=(const EditorLoopThread&) = delete;

  // Main thread. Watches `fd` for reading (none when negative) and ticks
  // every `periodMs`, calling `wake(context)` from the thread when something
  // is due. False, running nothing, when the thread cannot be started.
  bool Start(int fd, int periodMs, Wake wake, const void* context);
  // Main thread. Ends and joins the thread; nothing is due afterwards.
  void Stop();

  struct Due {
    bool readable = false;
    bool tick = false;
  };
  // Main thread, from the callback: what has come due since the last call.
  Due Take();

 private:
  void Run(int fd, int periodMs, Wake wake, const void* context);
  void Signal() const;

  std::thread thread_;
  std::atomic<std::thread::id> loopThread_{};
  int signalFd_ = -1;  // an eventfd: stop, or a callback served
  std::atomic<bool> stopping_{false};
  std::atomic<bool> readable_{false};
  std::atomic<bool> tick_{false};
  std::atomic<bool> waiting_{false};  // a callback was asked for and not yet served
};

}  // namespace tamblor
