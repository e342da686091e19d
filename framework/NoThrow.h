// Every function a host reaches through a binary interface runs its body
// here: an exception never crosses into the host, it becomes a defined answer.
#pragma once

namespace tamblor {

template <class Result, class Body>
Result NoThrow(Result onFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

// For a body without an answer: an exception ends it and nothing more.
template <class Body>
void NoThrowVoid(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tamblor
