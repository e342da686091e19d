#include "tools/render/Interruption.h"

#include <csignal>

namespace tamblor::render {
namespace {

volatile std::sig_atomic_t interruption_signal = 0;

// The first signal decides the exit code.
extern "C" void note_interruption(int signal) {
  if (interruption_signal == 0) interruption_signal = signal;
}

// The signals whose default action ends the program and that a handler may catch.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL};

bool is_ignored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;  // file writes go on; the work stops at its next check
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

template <class Visit>
void for_each_ending_signal(Visit visit) {
  for (const int signal : kEndingSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

}  // namespace

Interrupted::Interrupted(int signal) : RenderError("interrupted; no output written"), signal_(signal) {}

void catch_interruptions() {
  for_each_ending_signal([](int signal) {
    if (!is_ignored(signal)) set_handler(signal, note_interruption);
  });
}

void stop_if_interrupted() {
  if (interruption_signal != 0) throw Interrupted(interruption_signal);
}

void end_interruptible_work() {
  for_each_ending_signal([](int signal) {
    if (!is_ignored(signal)) set_handler(signal, SIG_DFL);
  });
  if (interruption_signal != 0) std::raise(interruption_signal);
}

}  // namespace tamblor::render
