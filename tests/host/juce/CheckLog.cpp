/*
 * Prints each outcome as it is reported, counts passes and failures, and turns the counts into an
 * exit code.
 */
#include "CheckLog.h"

#include <cstdio>

namespace tamblor {

bool CheckLog::Expect(bool passed, std::string_view what, std::string_view detail) {
  ++(passed ? passed_ : failed_);
  std::printf("%s %.*s: %.*s\n", passed ? "ok  " : "FAIL", static_cast<int>(what.size()), what.data(),
              static_cast<int>(detail.size()), detail.data());
  // Flushing at once keeps the lines already printed if a later check ends the program.
  std::fflush(stdout);
  return passed;
}

void CheckLog::Note(std::string_view what, std::string_view detail) {
  std::printf("     %.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
              detail.data());
  std::fflush(stdout);
}

int CheckLog::Finish() const {
  std::printf("%d passed, %d failed\n", passed_, failed_);
  // A run without a single check also counts as failed.
  return failed_ == 0 && passed_ > 0 ? 0 : 1;
}

}  // namespace tamblor
