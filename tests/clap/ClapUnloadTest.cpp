// A CLAP host that deinitialises and unloads the module while it still
// holds an instance whose curve has just moved: the module's workers and
// the instance keep running code of the module. A program of its own, so
// that nothing else holds the module loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/clap/ClapTestHost.h"

namespace tamblor::claptest {
namespace {

constexpr clap::clap_id kSlope = 4;
constexpr std::uint32_t kBlock = 256;

// What the host leaked past the unload: reachable from here (so that the
// leak checker does not report it) and never released.
TestHost* leakedHost = nullptr;
ClapInstance* leaked = nullptr;

// One block of a tone with a Slope change at its start.
std::vector<double> BlockWithSlope(ClapInstance& instance, double slope) {
  std::vector<double> tone(kBlock);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1 * std::sin(0.05 * static_cast<double>(i));
  InputEvents change;
  change.Add(kSlope, 0, slope);
  return instance.Process(tone, &change);
}

TEST(ClapUnload, AnInstanceLeakedPastTheUnloadKeepsTheModuleAndItsWorkersWorking) {
  auto module = std::make_unique<LoadedClap>(TAMBLOR_CLAP_PATH);
  leakedHost = new TestHost;
  leaked = new ClapInstance(*leakedHost, *module);
  leaked->Start(kBlock);
  for (int k = 0; k < 8; ++k) BlockWithSlope(*leaked, 2.0 + k);
  module.reset();  // deinit, then unloaded, with the workers polling

  for (int k = 0; k < 8; ++k) EXPECT_TRUE(std::isfinite(BlockWithSlope(*leaked, 20.0 + k).back()));
}

}  // namespace
}  // namespace tamblor::claptest
