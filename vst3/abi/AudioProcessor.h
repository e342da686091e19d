// The audio processor: arrangements, processing setup and the per-block call.
#pragma once

#include <cstddef>

#include "vst3/abi/ParameterChanges.h"

namespace vst3 {

// Fixes the binary contract for streaming audio through a plug-in: constants, plain structs whose
// byte layout both sides must share, and interfaces the host calls. ProcessSetup settles mode,
// sample size, block limit and rate ahead of time through setupProcessing; ProcessData then
// carries the buffers, parameter changes and timing of one block into process. Timing travels in
// ProcessContext, whose state bits tell which optional fields may be read, and
// IProcessContextRequirements lets the plug-in name the ones it wants. Virtual functions are
// called by vtable position, so their order is as binding as the field offsets.
class IEventList;  // only met as a pointer: the plug-in declares no event buses

inline constexpr std::int32_t kSample32 = 0;
inline constexpr std::int32_t kSample64 = 1;
inline constexpr std::int32_t kRealtime = 0;
inline constexpr std::int32_t kPrefetch = 1;
inline constexpr std::int32_t kOffline = 2;
inline constexpr std::uint32_t kNoTail = 0;
// All bits set marks an endless tail, so test for it before adding to a tail length: 0xFFFFFFFF +
// 1 wraps to 0 in 32 bits.
inline constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFFu;

struct ProcessSetup {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;
  std::int32_t maxSamplesPerBlock;
  SampleRate sampleRate;
};

// silenceFlags has one bit per channel, lowest bit first, so a fully silent stereo bus reads 0x3.
// The union does not record which pointer is live: symbolicSampleSize decides that, and picking
// the wrong one would read float samples as doubles.
struct AudioBusBuffers {
  std::int32_t numChannels;
  std::uint64_t silenceFlags;
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

struct Chord {
  std::uint8_t keyNote;
  std::uint8_t rootNote;
  std::int16_t chordMask;
};

struct FrameRate {
  std::uint32_t framesPerSecond;
  std::uint32_t flags;
};

// ProcessContext::state bits.
inline constexpr std::uint32_t kPlaying = 0x2;
inline constexpr std::uint32_t kCycleActive = 0x4;
inline constexpr std::uint32_t kRecording = 0x8;
inline constexpr std::uint32_t kSystemTimeValid = 0x100;
inline constexpr std::uint32_t kProjectTimeMusicValid = 0x200;
inline constexpr std::uint32_t kTempoValid = 0x400;
inline constexpr std::uint32_t kBarPositionValid = 0x800;
inline constexpr std::uint32_t kCycleValid = 0x1000;
inline constexpr std::uint32_t kTimeSigValid = 0x2000;
inline constexpr std::uint32_t kSmpteValid = 0x4000;
inline constexpr std::uint32_t kClockValid = 0x8000;
inline constexpr std::uint32_t kContTimeValid = 0x20000;
inline constexpr std::uint32_t kChordValid = 0x40000;

// A field whose bit in state is clear must not be relied on. For example, 0x602 means playing,
// with projectTimeMusic and tempo valid but no promise about the time signature.
struct ProcessContext {
  std::uint32_t state;
  double sampleRate;
  TSamples projectTimeSamples;
  std::int64_t systemTime;
  TSamples continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  std::int32_t timeSigNumerator;
  std::int32_t timeSigDenominator;
  Chord chord;
  std::int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  std::int32_t samplesToNextClock;
};

// A host may send a block with numSamples of 0 just to deliver parameter changes, and may leave
// the change, event and context pointers null, so process has to check before it follows them.
struct ProcessData {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;
  std::int32_t numSamples;
  std::int32_t numInputs;
  std::int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(Chord) == 4 && sizeof(FrameRate) == 8);
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);
// The five 32-bit fields end at byte 20. Pointers of 8 bytes push inputs to 24 and seven of them
// end at 80; pointers of 4 bytes start at 20 and end at 48.
static_assert(sizeof(void*) == 8 ? (sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
                                    offsetof(ProcessData, processContext) == 72)
                                 : (sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 &&
                                    offsetof(ProcessData, processContext) == 44));

class IAudioProcessor : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

  // [main thread]
  virtual tresult VST3_CALLCONV setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                                   SpeakerArrangement* outputs, std::int32_t numOuts) = 0;
  virtual tresult VST3_CALLCONV getBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) = 0;
  virtual tresult VST3_CALLCONV canProcessSampleSize(std::int32_t symbolicSampleSize) = 0;
  virtual std::uint32_t VST3_CALLCONV getLatencySamples() = 0;
  virtual tresult VST3_CALLCONV setupProcessing(ProcessSetup& setup) = 0;
  // [any thread] (the host's main or audio thread)
  virtual tresult VST3_CALLCONV setProcessing(TBool state) = 0;
  // [audio thread]
  virtual tresult VST3_CALLCONV process(ProcessData& data) = 0;
  // [main thread]
  virtual std::uint32_t VST3_CALLCONV getTailSamples() = 0;
};

// IProcessContextRequirements flags.
inline constexpr std::uint32_t kNeedSystemTime = 0x1;
inline constexpr std::uint32_t kNeedContinousTimeSamples = 0x2;
inline constexpr std::uint32_t kNeedProjectTimeMusic = 0x4;
inline constexpr std::uint32_t kNeedBarPositionMusic = 0x8;
inline constexpr std::uint32_t kNeedCycleMusic = 0x10;
inline constexpr std::uint32_t kNeedSamplesToNextClock = 0x20;
inline constexpr std::uint32_t kNeedTempo = 0x40;
inline constexpr std::uint32_t kNeedTimeSignature = 0x80;
inline constexpr std::uint32_t kNeedChord = 0x100;
inline constexpr std::uint32_t kNeedFrameRate = 0x200;
inline constexpr std::uint32_t kNeedTransportState = 0x400;

class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

  // [main thread]
  virtual std::uint32_t VST3_CALLCONV getProcessContextRequirements() = 0;
};

}  // namespace vst3
