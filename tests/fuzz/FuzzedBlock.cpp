/*
 * Turns fuzzer bytes into one process call and checks the answer and, where it can be judged, the
 * output. Run picks sample size and frame count, then hands over to a template for float or double
 * arrays, which builds the buses, fills the inputs, adds parameter changes and perhaps a context,
 * and calls the processor. The order of these reads is the input format: moving one gives stored
 * inputs another meaning. One flag outlives the call: it goes false on the first input sample that
 * is not sane and suspends the finite-output check until Reset.
 */
#include "tests/fuzz/FuzzedBlock.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ModuleInstance.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor::fuzz {
namespace {

// Input beyond this size is no audio any host carries; the detector squares
// it, so it may overflow there.
constexpr double kSaneMagnitude = 1e6;

enum class BusLayout {
  normal,
  none,
  countWithoutArray,
  nullChannelList,
  nullChannel,
  zeroChannels,
  twoChannels,
  twoBuses,
  negativeChannels
};

// normal stands three times, so 3 of the 11 entries give a plain bus and more blocks have both
// directions intact.
constexpr BusLayout kLayouts[] = {BusLayout::normal,
                                  BusLayout::normal,
                                  BusLayout::normal,
                                  BusLayout::none,
                                  BusLayout::countWithoutArray,
                                  BusLayout::nullChannelList,
                                  BusLayout::nullChannel,
                                  BusLayout::zeroChannels,
                                  BusLayout::twoChannels,
                                  BusLayout::twoBuses,
                                  BusLayout::negativeChannels};

// True where the first output channel is a buffer the processor was really offered. In the other
// layouts that buffer would keep its initial NaN or, with none, does not exist, so the output
// check has to skip them.
bool WritesChannelZero(BusLayout layout) {
  return layout == BusLayout::normal || layout == BusLayout::twoChannels || layout == BusLayout::twoBuses;
}

ParamValue FuzzedValue(ByteSource& in) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double table[] = {0.0,
                          1.0,
                          0.5,
                          0.25,
                          0.75,
                          -0.0,
                          std::nan(""),
                          inf,
                          -inf,
                          -1.0,
                          2.0,
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::denorm_min(),
                          std::nextafter(1.0, 2.0),
                          std::nextafter(0.0, -1.0)};
  // Remainders 2 and 3 both go to the table, so half of the selector bytes give an edge value; 0
  // takes any bit pattern, NaNs included, and 1 stays within [0, 1].
  switch (in.byte() % 4) {
    case 0:
      return in.raw<double>();
    case 1:
      return in.unit();
    default:
      return in.pick(table);
  }
}

ParamID FuzzedId(ByteSource& in) {
  const ParamID table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x7FFFFFFF, 0xFFFFFFFF, kPresetId, kBypassId};
  return in.flag() ? in.pick(table) : in.raw<ParamID>();
}

std::unique_ptr<vst3::host::ParameterChanges> FuzzedChanges(ByteSource& in, std::int32_t frames) {
  const int queueCounts[] = {-1, 0, 1, 1, 2, 3, 5, 13, 40};
  const int queues = in.pick(queueCounts);
  // A count of -1 means no change list at all, which differs from 0, a list without queues.
  if (queues < 0) return nullptr;
  auto changes = std::make_unique<vst3::host::ParameterChanges>();
  const int pointCounts[] = {0, 1, 1, 2, 3, 100, 5000};
  for (int q = 0; q < queues; ++q) {
    vst3::host::ParamValueQueue& queue = changes->addQueue(FuzzedId(in));
    const int points = in.pick(pointCounts);
    for (int p = 0; p < points; ++p) {
      // With 64 frames these are 0, 32, 64, -1, the largest int32 and the point's own number. 64
      // is already one past the last sample, and since every point picks anew, the offsets need
      // not ascend.
      const std::int32_t offsets[] = {0, frames / 2, frames, -1, std::numeric_limits<std::int32_t>::max(), p};
      // Long queues repeat one value: their length is what is being tried.
      const ParamValue value = p < 8 || p == points - 1 ? FuzzedValue(in) : 0.5;
      std::int32_t index = 0;
      queue.addPoint(in.pick(offsets), value, index);
    }
  }
  return changes;
}

std::int32_t FuzzedFrames(ByteSource& in, std::int32_t maxBlock) {
  const std::int32_t table[] = {0,
                                1,
                                2,
                                maxBlock - 1,
                                maxBlock,
                                maxBlock,
                                maxBlock + 1,
                                2 * maxBlock + 1,
                                3 * maxBlock,
                                -1,
                                std::numeric_limits<std::int32_t>::min()};
  // The product is widened first so that a large maximum cannot overflow it. A maximum of 64 gives
  // 0 to 256 here, and 63, 65, 129 and 192 among the table's entries.
  if (in.flag()) return static_cast<std::int32_t>(in.inRange(0, 4 * static_cast<std::int64_t>(maxBlock)));
  return in.pick(table);
}

// Samples of one channel; returns false when any of them is not sane.
template <class Sample>
bool FillSamples(ByteSource& in, std::vector<Sample>& samples) {
  const double amplitudes[] = {0.0, 1e-30, 1e-6, 0.1, 1.0, 4.0, 1e3, kSaneMagnitude};
  const double specials[] = {std::nan(""),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             std::numeric_limits<double>::denorm_min(),
                             -0.0,
                             static_cast<double>(std::numeric_limits<float>::max())};
  // 0 is a sine; 1 is noise from one input byte per sample, with 0 mapped to -1 and 255 to 1; 2
  // and 3 are a square wave that changes sign every 64 samples, and 3 also gets one special value
  // below.
  const std::uint8_t kind = in.byte() % 4;
  const double amplitude = in.pick(amplitudes);
  const double step = 0.001 + in.unit();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double x = kind == 0   ? amplitude * std::sin(step * static_cast<double>(i))
                     : kind == 1 ? amplitude * (static_cast<double>(in.byte()) / 127.5 - 1.0)
                                 : amplitude * ((i / 64) % 2 == 0 ? 1.0 : -1.0);
    samples[i] = static_cast<Sample>(x);
  }
  bool sane = true;
  // An empty channel must not get past this: inRange(0, -1) has a span of 0 and would divide by
  // it.
  if (kind == 3 && !samples.empty()) {
    const double special = in.pick(specials);
    samples[static_cast<std::size_t>(in.inRange(0, static_cast<std::int64_t>(samples.size()) - 1))] =
        static_cast<Sample>(special);
  }
  // Judged after conversion to Sample, on what the processor will read. The largest float is
  // finite yet above 1e6, so it counts as not sane, while an amplitude of exactly 1e6 passes.
  for (const Sample x : samples) sane = sane && std::isfinite(x) && std::fabs(x) <= kSaneMagnitude;
  return sane;
}

// The host's side of one direction: the arrays live as long as the block.
template <class Sample>
struct HostBuses {
  // Owns the samples that lists points to. Growing the outer vector moves the inner ones, which
  // keep their buffers, so pointers taken earlier stay valid.
  std::vector<std::vector<Sample>> channels;
  std::vector<std::vector<Sample*>> lists;
  std::vector<vst3::AudioBusBuffers> buses;
  std::int32_t count = 0;
  vst3::AudioBusBuffers* array = nullptr;

  // Appends to channels and lists, so it needs a fresh object and a single call. A negative frame
  // count gives empty channels.
  void Build(BusLayout layout, std::int32_t frames, Sample initial) {
    const std::size_t length = frames > 0 ? static_cast<std::size_t>(frames) : 0;
    const int busCount = layout == BusLayout::twoBuses ? 2 : layout == BusLayout::none ? 0 : 1;
    const int channelCount = layout == BusLayout::twoChannels ? 2 : 1;
    buses.resize(static_cast<std::size_t>(busCount));
    lists.resize(static_cast<std::size_t>(busCount));
    for (int b = 0; b < busCount; ++b) {
      for (int c = 0; c < channelCount; ++c) {
        channels.emplace_back(length, initial);
        lists[static_cast<std::size_t>(b)].push_back(channels.back().data());
      }
    }
    for (int b = 0; b < busCount; ++b) {
      vst3::AudioBusBuffers& bus = buses[static_cast<std::size_t>(b)];
      bus.numChannels = layout == BusLayout::zeroChannels       ? 0
                        : layout == BusLayout::negativeChannels ? -1
                                                                : channelCount;
      bus.silenceFlags = 0;
      Sample** list = lists[static_cast<std::size_t>(b)].data();
      // nullChannel changes the stored list, which the bus still points to; nullChannelList drops
      // just the local pointer assigned below.
      if (layout == BusLayout::nullChannel) list[0] = nullptr;
      if (layout == BusLayout::nullChannelList) list = nullptr;
      if constexpr (std::is_same_v<Sample, float>) {
        bus.channelBuffers32 = list;
      } else {
        bus.channelBuffers64 = list;
      }
    }
    count = layout == BusLayout::countWithoutArray ? 1 : busCount;
    array = layout == BusLayout::countWithoutArray || busCount == 0 ? nullptr : buses.data();
  }
};

template <class Sample>
void RunTyped(vst3::IAudioProcessor& processor, ByteSource& in, std::int32_t sampleSize, std::int32_t frames,
              bool& heardOnlySaneInput, bool checkOutput) {
  const BusLayout inputLayout = in.pick(kLayouts);
  const BusLayout outputLayout = in.pick(kLayouts);
  HostBuses<Sample> inputs;
  HostBuses<Sample> outputs;
  inputs.Build(inputLayout, frames, Sample(0));
  outputs.Build(outputLayout, frames, std::numeric_limits<Sample>::quiet_NaN());
  // FillSamples stands left of && so that it runs even once the flag is false; the other way
  // round, channels would stay zero and later reads would shift. Channels the layout withholds
  // count too.
  for (auto& channel : inputs.channels) heardOnlySaneInput = FillSamples(in, channel) && heardOnlySaneInput;

  auto changes = FuzzedChanges(in, frames);
  ProcessContext context{};
  const bool withContext = in.flag();
  if (withContext) context = in.raw<ProcessContext>();

  ProcessData data{in.flag() ? kOffline : kRealtime,
                   sampleSize,
                   frames,
                   inputs.count,
                   outputs.count,
                   inputs.array,
                   outputs.array,
                   changes.get(),
                   nullptr,
                   nullptr,
                   nullptr,
                   withContext ? &context : nullptr};
  TAMBLOR_FUZZ_CHECK(processor.process(data) == kResultOk, "process answers kResultOk");
  // frames may exceed the maximum of the setup, and the whole channel is still checked. With two
  // channels or two buses, channel 0 of the first bus is the one examined.
  if (!checkOutput || !heardOnlySaneInput || !WritesChannelZero(outputLayout) || frames <= 0) return;
  for (const Sample y : outputs.channels.front())
    TAMBLOR_FUZZ_CHECK(std::isfinite(y), "sane input gives a finite output everywhere");
}

}  // namespace

void FuzzedBlocks::Run(vst3::IAudioProcessor& processor, ByteSource& in, bool checkOutput) {
  const std::int32_t sampleSizes[] = {kSample64, kSample64, kSample32, kSample32, 2, -1};
  const std::int32_t sampleSize = in.pick(sampleSizes);
  const std::int32_t frames = FuzzedFrames(in, maxBlock_);
  if (sampleSize == kSample32 || sampleSize == 2) {
    // Unknown sample sizes get float arrays: the plug-in must not touch them.
    RunTyped<float>(processor, in, sampleSize, frames, heardOnlySaneInput_, checkOutput && sampleSize == kSample32);
  } else {
    // Size -1 comes here too: it gets double arrays and, like 2, no output check. Its samples
    // still count towards the flag.
    RunTyped<double>(processor, in, sampleSize, frames, heardOnlySaneInput_, checkOutput && sampleSize == kSample64);
  }
}

}  // namespace tamblor::fuzz
