#pragma once

#include <string>
#include <string_view>

namespace tamblor {

// Collects the outcome of every check: one printed line each, and a closing
// count. The program's exit code says whether any check failed.
class CheckLog {
 public:
  // Prints "ok   <what>: <detail>" or "FAIL <what>: <detail>".
  bool Expect(bool passed, std::string_view what, std::string_view detail);
  // Prints an informational line that is not a check.
  void Note(std::string_view what, std::string_view detail);
  // Prints "<n> passed, <n> failed" and returns the process exit code.
  int Finish() const;

 private:
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace tamblor
