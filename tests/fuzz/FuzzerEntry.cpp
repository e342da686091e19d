// The libFuzzer entry of one target, chosen by TAMBLOR_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ModuleInstance.h"

// The module is loaded before fuzzing starts, so that its coverage counters
// are known from the first input on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tamblor::fuzz::TamblorModule();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TAMBLOR_FUZZ_TARGET(data, size);
  return 0;
}
