// Ctrl-C and SIGTERM stop a render between blocks, so that its temporary
// outputs are removed instead of left behind.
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

void catch_interruptions();
// Throws Interrupted once a signal has been caught.
void stop_if_interrupted();

}  // namespace tamblor::render
