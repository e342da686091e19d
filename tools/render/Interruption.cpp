#include "tools/render/Interruption.h"

#include <csignal>

namespace tamblor::render {
namespace {

volatile std::sig_atomic_t interruption_seen = 0;

extern "C" void note_interruption(int) { interruption_seen = 1; }

}  // namespace

void catch_interruptions() {
  std::signal(SIGINT, note_interruption);
  std::signal(SIGTERM, note_interruption);
}

bool interrupted() { return interruption_seen != 0; }

}  // namespace tamblor::render
