// A property a fuzz target insists on: when it does not hold, the run stops
// with the message, which libFuzzer then records as a crash with its input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TAMBLOR_FUZZ_CHECK(condition, message)                                                              \
  do {                                                                                                      \
    if (!(condition)) {                                                                                     \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s (%s)\n", __FILE__, __LINE__, message, #condition); \
      std::abort();                                                                                         \
    }                                                                                                       \
  } while (false)
