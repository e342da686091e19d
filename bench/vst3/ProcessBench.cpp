// The cost of the binary interface: IAudioProcessor::process of the built
// module, loaded with dlopen, against the hand-written loop of the chain's
// arithmetic (power follower, attack/release smoother, gain table lookup,
// gain, makeup volume, dry/wet mix) over the same music-like signal.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ActiveInstance.h"
#include "bench/AlternatingBatches.h"
#include "bench/MusicSignal.h"
#include "tests/support/BareExpander.h"

namespace tamblor {

namespace {

using namespace vst3;
using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;

constexpr std::int32_t kMaxBlock = 512;
constexpr std::size_t kSignalLength = 1 << 16;

// The module's process against the bare loop, which reads the signal as
// doubles: for 32-bit samples the module's conversions count against it.
// The module runs the first factory preset at 48 kHz, the default of
// ExpanderSettings, so both compute the same samples (checked).
template <class Sample>
void BM_ModuleProcess(benchmark::State& state) {
  bench::ActiveInstance<Sample> instance(kMaxBlock);
  Ombra::testing::BareExpander bare(Ombra::testing::ExpanderSettings{});
  const std::vector<double> music = Ombra::bench::music_signal(kSignalLength);
  const std::vector<Sample> input(music.begin(), music.end());
  const std::vector<double> widened(input.begin(), input.end());
  compare_alternating(state, Contender{instance, input, "module_ns_per_sample"},
                      Contender{bare, widened, "bare_ns_per_sample"}, true);
}
BENCHMARK_TEMPLATE(BM_ModuleProcess, double)
    ->Arg(32)
    ->Arg(512)
    ->Iterations(400)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_ModuleProcess, float)
    ->Arg(32)
    ->Arg(512)
    ->Iterations(400)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace tamblor
