// Every signal that would end the program (Ctrl-C, a closed terminal, a
// broken pipe, kill) stops a render between blocks instead, so that its
// temporary outputs are removed rather than left behind.
#pragma once

#include "tools/render/RenderError.h"

namespace tamblor::render {

// Thrown where a caught signal stops the work; the program then exits with
// 128 plus the signal's number, as a shell reports a program the signal ended.
class Interrupted : public RenderError {
 public:
  explicit Interrupted(int signal);
  int exit_code() const { return 128 + signal_; }

 private:
  int signal_;
};

// Signals the program was started with ignored (nohup) stay ignored.
void catch_interruptions();
// Throws Interrupted once a signal has been caught.
void stop_if_interrupted();
// Once the outputs are in place there is nothing left to remove: signals take
// their usual course again, and one caught since the last check ends the
// program now.
void end_interruptible_work();

}  // namespace tamblor::render
