// The libFuzzer entry of one target, chosen by TAMBLOR_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ModuleInstance.h"

// The module, if the target has one, is loaded before fuzzing starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
#ifdef TAMBLOR_FUZZ_LOAD
  TAMBLOR_FUZZ_LOAD();
#endif
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TAMBLOR_FUZZ_TARGET(data, size);
  return 0;
}
