// The cost of the CLAP face: clap_plugin_t::process of the built Tamblor.clap
// against IAudioProcessor::process of the built VST 3 module over the same
// music-like signal (both compute the same samples, checked), and the cost
// of applying parameter events at their frames (four per block, each
// splitting it) against none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "bench/ActiveInstance.h"
#include "bench/AlternatingBatches.h"
#include "bench/MusicSignal.h"
#include "tests/clap/ClapTestHost.h"

namespace tamblor {
namespace {

using namespace clap;
using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;

constexpr std::uint32_t kMaxBlock = 512;
constexpr std::size_t kSignalLength = 1 << 16;
// Makeup Gain: a change that only scales, so that what is measured is the splitting.
constexpr clap_id kMakeupGain = 9;

// An instance of the built Tamblor.clap, processing at 48 kHz with its gain
// table built; `process` hands one block to the plug-in, with `eventsPerBlock`
// Makeup Gain changes spread over it.
template <class Sample>
class ClapActiveInstance {
 public:
  ClapActiveInstance(std::uint32_t maxBlock, int eventsPerBlock) : instance_(host_), eventsPerBlock_(eventsPerBlock) {
    instance_.Start(maxBlock);
    // The first preset's gain table is rebuilt in the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }

  void process(const Sample* input, Sample* output, std::int64_t frames) {
    const auto count = static_cast<std::uint32_t>(frames);
    const clap_process_t block = buses_.Describe(input, output, count, EventsFor(count).List(), ignored_.List());
    instance_.plugin->process(instance_.plugin, &block);
  }

 private:
  // The events of a block of `frames`, made once per block length.
  claptest::InputEvents& EventsFor(std::uint32_t frames) {
    if (frames != eventFrames_) {
      events_ = claptest::InputEvents();
      for (int k = 1; k <= eventsPerBlock_; ++k)
        events_.Add(kMakeupGain, frames * std::uint32_t(k) / std::uint32_t(eventsPerBlock_ + 1), k % 2 ? 3.0 : 6.0);
      eventFrames_ = frames;
    }
    return events_;
  }

  claptest::TestHost host_;
  claptest::ClapInstance instance_;
  int eventsPerBlock_;
  claptest::InputEvents events_;
  std::uint32_t eventFrames_ = 0;
  claptest::OutputEvents ignored_;
  claptest::MonoBuses<Sample> buses_;
};

template <class Sample>
std::vector<Sample> Music() {
  const std::vector<double> music = Ombra::bench::music_signal(kSignalLength);
  return std::vector<Sample>(music.begin(), music.end());
}

template <class Sample>
void BM_ClapAgainstVst3(benchmark::State& state) {
  ClapActiveInstance<Sample> clap(kMaxBlock, 0);
  vst3::bench::ActiveInstance<Sample> vst3(kMaxBlock);
  const std::vector<Sample> input = Music<Sample>();
  compare_alternating(state, Contender{clap, input, "clap_ns_per_sample"}, Contender{vst3, input, "vst3_ns_per_sample"},
                      true);
}
BENCHMARK_TEMPLATE(BM_ClapAgainstVst3, double)
    ->Arg(32)
    ->Arg(512)
    ->Iterations(400)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_ClapAgainstVst3, float)
    ->Arg(32)
    ->Arg(512)
    ->Iterations(400)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ClapEventsAtTheirFrames(benchmark::State& state) {
  ClapActiveInstance<double> withEvents(kMaxBlock, 4);
  ClapActiveInstance<double> without(kMaxBlock, 0);
  const std::vector<double> input = Music<double>();
  compare_alternating(state, Contender{withEvents, input, "four_events_ns_per_sample"},
                      Contender{without, input, "no_events_ns_per_sample"}, false);
}
BENCHMARK(BM_ClapEventsAtTheirFrames)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tamblor
