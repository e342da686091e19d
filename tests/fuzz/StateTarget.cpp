// setState with any bytes, through a stream that delivers them whole, in
// pieces or not at all; then getState and processed blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ModuleInstance.h"
#include "vst3/host/MemoryStream.h"

namespace tamblor::fuzz {
namespace {

constexpr std::int32_t kMaxBlock = 512;

// A stream whose reads deliver at most `piece` bytes each, or fail.
class PieceStream : public host::MemoryStream {
 public:
  PieceStream(std::vector<unsigned char> bytes, std::int32_t piece) : MemoryStream(std::move(bytes)), piece_(piece) {}
  tresult VST3_CALLCONV read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override {
    // A piece size of zero makes every read fail with a count of 0, which is how the target models
    // a stream that delivers nothing.
    if (piece_ <= 0) {
      if (numBytesRead != nullptr) *numBytesRead = 0;
      return kResultFalse;
    }
    // Only the request is capped, so a reader must call again for the rest: with a piece of 5, an
    // 8-byte request gets at most 5 bytes.
    return MemoryStream::read(buffer, std::min(numBytes, piece_), numBytesRead);
  }

 private:
  std::int32_t piece_;
};

// The state holds its doubles back to back, so value 2 starts at byte 16. There is no bounds
// check: the caller must know that the whole value is present. The copy avoids reading a double
// from bytes that may not be aligned for it.
double ValueAt(const std::vector<unsigned char>& state, std::size_t index) {
  double value;
  std::memcpy(&value, state.data() + 8 * index, 8);
  return value;
}

// The flag follows the last double and takes 4 bytes, so this needs a state of at least 8 *
// kParameterCount + 4 bytes.
std::int32_t FlagOf(const std::vector<unsigned char>& state) {
  std::int32_t flag;
  std::memcpy(&flag, state.data() + 8 * kParameterCount, 4);
  return flag;
}

struct StateFixture {
  ModuleInstance plugin;
  std::vector<unsigned char> baseline;
  double minimum[kParameterCount];
  double maximum[kParameterCount];

  // The ranges come from the controller, as the plain values at normalized 0 and 1, so the checks
  // follow the plug-in's own limits. The baseline is taken before any input has touched the
  // instance.
  StateFixture() {
    plugin.StartAsHostDoes(kSample64, kMaxBlock);
    baseline = plugin.State();
    for (ParamID id = 0; id < kParameterCount; ++id) {
      minimum[id] = plugin.controller->normalizedParamToPlain(id, 0.0);
      maximum[id] = plugin.controller->normalizedParamToPlain(id, 1.0);
    }
  }
};

void CheckPlausible(const StateFixture& fixture, const std::vector<unsigned char>& state) {
  TAMBLOR_FUZZ_CHECK(state.size() == static_cast<std::size_t>(kStateSize), "getState writes the whole state");
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    const double value = ValueAt(state, i);
    // A NaN fails both comparisons, so this also rejects a NaN that got through setState.
    TAMBLOR_FUZZ_CHECK(value >= fixture.minimum[i] && value <= fixture.maximum[i], "a restored value is in range");
  }
  TAMBLOR_FUZZ_CHECK(FlagOf(state) == 0 || FlagOf(state) == 1, "the bypass flag is 0 or 1");
}

// A stream that delivers everything: each whole value is the stored one
// limited to its range (a stored NaN gives some value in range), the others
// keep theirs; the flag counts only when it arrived whole.
void CheckExact(const StateFixture& fixture, const std::vector<unsigned char>& blob,
                const std::vector<unsigned char>& state, tresult result) {
  // A blob longer than the state still counts as whole; its extra bytes are expected to have no
  // effect.
  const bool whole = blob.size() >= static_cast<std::size_t>(kStateSize);
  TAMBLOR_FUZZ_CHECK(result == (whole ? kResultOk : kResultFalse), "setState tells whether the state was whole");
  // Only complete doubles count: 20 bytes deliver two values and the last 4 bytes are ignored. The
  // cap keeps the flag and any trailing bytes from being taken for further values.
  const std::size_t delivered = std::min<std::size_t>(blob.size() / 8, kParameterCount);
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (i >= delivered) {
      TAMBLOR_FUZZ_CHECK(ValueAt(state, i) == ValueAt(fixture.baseline, i), "a value not delivered is kept");
    } else if (const double stored = ValueAt(blob, i); !std::isnan(stored)) {
      TAMBLOR_FUZZ_CHECK(ValueAt(state, i) == std::clamp(stored, fixture.minimum[i], fixture.maximum[i]),
                         "a delivered value is limited to its range");
    }
  }
  // Any nonzero stored flag is expected back as 1. The blob's flag is read only when the blob is
  // whole, which keeps FlagOf inside its bytes.
  const std::int32_t expectedFlag = whole ? (FlagOf(blob) != 0 ? 1 : 0) : FlagOf(fixture.baseline);
  TAMBLOR_FUZZ_CHECK(FlagOf(state) == expectedFlag, "the bypass flag follows a whole state only");
}

}  // namespace

void RunStateInput(const std::uint8_t* data, std::size_t size) {
  static StateFixture fixture;
  ModuleInstance& plugin = fixture.plugin;
  // An earlier input leaves the shared instance set up for 32-bit samples and holding its own
  // state, so both are put back before this one.
  TAMBLOR_FUZZ_CHECK(plugin.Setup(kSample64, kMaxBlock, 48000.0) == kResultOk, "setup");
  TAMBLOR_FUZZ_CHECK(plugin.Restore(fixture.baseline) == kResultOk, "the baseline restores");

  const std::uint8_t mode = size > 0 ? data[0] : 0;
  // The first byte chose the mode and the rest is the state. The minimum keeps the start pointer
  // at the end for an empty input, which then runs as mode 0 with an empty blob.
  std::vector<unsigned char> blob(data + std::min<std::size_t>(size, 1), data + size);
  // Remainders 0 and 1 deliver whole, 2 in pieces of 1 to 16 bytes, and 3 fails. Mode 22, for
  // example, has remainder 2 and gives pieces of 1 + 5 % 16 = 6 bytes.
  const std::int32_t pieces[] = {kStateSize, kStateSize, 1 + mode / 4 % 16, 0};
  PieceStream stream(blob, pieces[mode % 4]);
  const tresult result = plugin.component->setState(&stream);

  const std::vector<unsigned char> state = plugin.State();
  CheckPlausible(fixture, state);
  // CheckExact assumes a stream that delivers everything, which holds for the first two modes
  // only; piecewise delivery is held to the plausibility check above.
  if (mode % 4 < 2) CheckExact(fixture, blob, state, result);
  if (mode % 4 == 3)
    TAMBLOR_FUZZ_CHECK(result == kResultFalse && state == fixture.baseline, "a failing stream changes nothing");

  // What was restored is a fixed point.
  TAMBLOR_FUZZ_CHECK(plugin.Restore(state) == kResultOk && plugin.State() == state, "a state restores itself");

  std::vector<double> tone(kMaxBlock);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(0.03 * static_cast<double>(i));
  for (const double y : ProcessMono<double>(*plugin.processor, tone))
    TAMBLOR_FUZZ_CHECK(std::isfinite(y), "a restored state processes to finite output");
  // A second setup takes the same instance through the float path as well.
  TAMBLOR_FUZZ_CHECK(plugin.Setup(kSample32, kMaxBlock, 48000.0) == kResultOk, "32-bit setup");
  const std::vector<float> toneFloat(tone.begin(), tone.end());
  for (const float y : ProcessMono<float>(*plugin.processor, toneFloat))
    TAMBLOR_FUZZ_CHECK(std::isfinite(y), "a restored state processes to finite 32-bit output");
}

}  // namespace tamblor::fuzz
