// The cost of the Windows module's process at block 512 against the bare
// loop of the chain's arithmetic compiled for the same target, both over the
// same music-like signal. Prints each one's ns/sample and their ratio, the
// medians over rounds that alternate the two, so that a change of machine
// load weighs on both alike. A bench program, not a Google Benchmark: that
// library has no Windows build here.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/ActiveInstance.h"
#include "bench/MusicSignal.h"
#include "tests/support/BareExpander.h"

namespace tamblor {

namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kBlock = 512;
constexpr std::size_t kSignalLength = 1 << 16;
constexpr int kBlocksPerRound = 64;
constexpr int kRounds = 201;

// Runs kBlocksPerRound blocks from `position` on; returns ns/sample.
template <class Processor>
double Round(Processor& processor, const std::vector<double>& input, std::vector<double>& output,
             std::size_t& position) {
  const auto start = Clock::now();
  for (int b = 0; b < kBlocksPerRound; ++b) {
    if (position + kBlock > input.size()) position = 0;
    processor.process(input.data() + position, output.data() + position, kBlock);
    position += kBlock;
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / (kBlocksPerRound * kBlock);
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

}  // namespace

}  // namespace tamblor

int main() {
  using namespace tamblor;
  int status = 0;
  try {
    bench::ActiveInstance<double> instance(kBlock);
    Ombra::testing::BareExpander bare(Ombra::testing::ExpanderSettings{});
    const std::vector<double> input = Ombra::bench::music_signal(kSignalLength);
    std::vector<double> moduleOutput(input.size()), bareOutput(input.size());
    std::size_t modulePosition = 0, barePosition = 0;
    std::vector<double> moduleCosts, bareCosts, ratios;
    for (int round = 0; round < kRounds; ++round) {
      moduleCosts.push_back(Round(instance, input, moduleOutput, modulePosition));
      bareCosts.push_back(Round(bare, input, bareOutput, barePosition));
      ratios.push_back(moduleCosts.back() / bareCosts.back());
    }
    if (ratios.empty() || moduleOutput != bareOutput) {
      std::fprintf(stderr, "the module and the bare loop computed different samples\n");
      status = 1;
    } else {
      std::printf("%-10s block %d: module %.2f ns/sample, bare loop %.2f ns/sample, ratio %.2f\n", TAMBLOR_TARGET_NAME,
                  kBlock, Median(moduleCosts), Median(bareCosts), Median(ratios));
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "the module did not load: %s\n", error.what());
    return 1;
  }
  return status;
}
