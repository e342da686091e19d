// What only a Windows host sees of the built module, loaded with LoadLibrary:
// its exported names and its entry and exit calls.
#include <gtest/gtest.h>

#include <bit>

#include "tests/vst3/ModuleUnderTest.h"

namespace tamblor {

namespace {

using namespace vst3;
using testhost::ModuleUnderTest;

TEST(TamblorModule, LoadsAndEnters) {
  ASSERT_TRUE(ModuleUnderTest().Loaded()) << "LoadLibrary failed with error " << GetLastError();
  EXPECT_TRUE(ModuleUnderTest().Entered());
}

TEST(TamblorModule, ExportsThePlainEntryNamesOnly) {
  EXPECT_NE(ModuleUnderTest().Export("GetPluginFactory"), nullptr);
  EXPECT_NE(ModuleUnderTest().Export("InitDll"), nullptr);
  EXPECT_NE(ModuleUnderTest().Export("ExitDll"), nullptr);
  EXPECT_EQ(ModuleUnderTest().Export("GetPluginFactory@0"), nullptr);
  EXPECT_EQ(ModuleUnderTest().Export("_GetPluginFactory@0"), nullptr);
}

TEST(TamblorModule, ExitDllAnswersTrueEvenWithoutAMatchingInitDll) {
  using EntryProc = bool (*)();
  const auto init = std::bit_cast<EntryProc>(ModuleUnderTest().Export("InitDll"));
  const auto exit = std::bit_cast<EntryProc>(ModuleUnderTest().Export("ExitDll"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit());  // balances the module's own InitDll
  EXPECT_TRUE(exit());  // one more than there were
  EXPECT_TRUE(init());  // entered again for the rest of the program
}

}  // namespace

}  // namespace tamblor
