// A processing setup, then a run of process calls of every shape, with the
// key bus active or not.
#include <vector>

#include "tests/fuzz/ByteSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzedBlock.h"
#include "tests/fuzz/ModuleInstance.h"

namespace tamblor::fuzz {

namespace {

// An instance of one class, started as a host starts it, and the state it started with.
struct StartedInstance {
  explicit StartedInstance(const Uid& classId) : plugin(classId) {
    plugin.StartAsHostDoes(kSample64, 512);
    baseline = plugin.State();
  }
  ModuleInstance plugin;
  std::vector<unsigned char> baseline;
};

// Whether an input feeds the key: its bus is active when the input's last
// byte has its second bit set (the first picks the class, DrivesStereoClass).
bool FeedsTheKey(const std::uint8_t* data, std::size_t size) { return size > 0 && (data[size - 1] & 2) != 0; }

}  // namespace

void RunProcessInput(const std::uint8_t* data, std::size_t size) {
  static StartedInstance mono(tamblor::built::kTamblorCid);
  static StartedInstance stereo(tamblor::built::kTamblorStereoCid);
  StartedInstance& started = DrivesStereoClass(data, size) ? stereo : mono;
  ModuleInstance& plugin = started.plugin;
  const std::vector<unsigned char>& baseline = started.baseline;
  ByteSource in(data, size);
  const std::int32_t sampleSizes[] = {kSample64, kSample32};
  const std::int32_t maxBlocks[] = {1, 2, 7, 64, 256, 512, 1024, 4096};
  const double rates[] = {48000.0, 44100.0, 96000.0, 192000.0, 8000.0, 22050.0, 1.0, 0.5};
  const std::int32_t maxBlock = in.pick(maxBlocks);
  const std::int32_t sampleSize = in.pick(sampleSizes);
  const double rate = in.pick(rates);
  TAMBLOR_FUZZ_CHECK(plugin.component->activateBus(kAudio, kInput, 1, FeedsTheKey(data, size)) == kResultOk,
                     "the key bus switches on and off");
  // Below one sample per second the setup is refused and the one before stays;
  // its blocks are then longer than that setup's maximum, processed in pieces.
  TAMBLOR_FUZZ_CHECK((plugin.Setup(sampleSize, maxBlock, rate) == kResultOk) == (rate >= 1.0),
                     "setup refuses only the rates the filters cannot run at");
  TAMBLOR_FUZZ_CHECK(plugin.Restore(baseline) == kResultOk, "the baseline restores");

  FuzzedBlocks blocks(maxBlock);
  for (int block = 0; block < 16 && !in.empty(); ++block) blocks.Run(*plugin.processor, in);
  TAMBLOR_FUZZ_CHECK(plugin.State().size() == static_cast<std::size_t>(kStateSize), "getState after the blocks");
}

}  // namespace tamblor::fuzz
