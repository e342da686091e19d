// Every committed seed and every input that once found a fault, run through
// its fuzz target in the ordinary builds (and so under their sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Replays stored inputs through the fuzz targets as ordinary parameterized tests. Each Target
// pairs a function with a name, and that name also selects the folders InputsOf searches, so the
// two must agree. The test then feeds every file found to the function.
struct Target {
  const char* name;
  void (*run)(const std::uint8_t*, std::size_t);
};

// The target's name is the test's.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class CorpusReplay : public testing::TestWithParam<Target> {};

std::vector<fs::path> InputsOf(const char* target) {
  std::vector<fs::path> inputs;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(TAMBLOR_FUZZ_DIR) / folder / target;
    // A target may lack one of the two folders; the iterator would throw on a missing directory.
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

TEST_P(CorpusReplay, EveryInputRunsCleanly) {
  const std::vector<fs::path> inputs = InputsOf(GetParam().name);
  // Without this, a wrong path or name would let the loop run zero times and the test pass.
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream file(input, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    GetParam().run(bytes.data(), bytes.size());
  }
}

// A new target needs an entry here and at least one input file under its name.
INSTANTIATE_TEST_SUITE_P(
    Targets, CorpusReplay,
    testing::Values(Target{"state", tamblor::fuzz::RunStateInput}, Target{"process", tamblor::fuzz::RunProcessInput},
                    Target{"lifecycle", tamblor::fuzz::RunLifecycleInput}, Target{"clap", tamblor::fuzz::RunClapInput},
                    Target{"lv2", tamblor::fuzz::RunLv2Input}, Target{"soundfile", tamblor::fuzz::RunSoundFileInput}));

}  // namespace
