// Every method reachable through the binary interface runs its body here:
// an exception never crosses into the host, it becomes a defined answer.
#pragma once

namespace vst3 {

template <class Result, class Body>
Result guarded(Result onFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace vst3
