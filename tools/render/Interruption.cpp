/*
 * The handler only stores the signal's number, because a C++ handler must not throw; ordinary code
 * polls that flag through stop_if_interrupted, which turns it into an exception after
 * catch_interruptions has installed the handler.
 */
#include "tools/render/Interruption.h"

#include <csignal>

namespace tamblor::render {
namespace {

volatile std::sig_atomic_t interruption_signal = 0;

extern "C" void note_interruption(int signal) { interruption_signal = signal; }

}  // namespace

Interrupted::Interrupted(int signal) : RenderError("interrupted; no output written"), signal_(signal) {}

void catch_interruptions() {
  std::signal(SIGINT, note_interruption);
  std::signal(SIGTERM, note_interruption);
}

void stop_if_interrupted() {
  if (interruption_signal != 0) throw Interrupted(interruption_signal);
}

}  // namespace tamblor::render
