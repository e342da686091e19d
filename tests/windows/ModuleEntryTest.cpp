// What only a Windows host sees of the built module, loaded with LoadLibrary:
// its exported names and its entry and exit calls.
#include <gtest/gtest.h>

#include "tests/vst3/ModuleUnderTest.h"

namespace tamblor {

namespace {

using namespace vst3;
using testhost::ModuleUnderTest;

TEST(TamblorModule, LoadsAndEnters) {
  EXPECT_NE(ModuleUnderTest().entry, nullptr);
  EXPECT_NE(ModuleUnderTest().exit, nullptr);
}

TEST(TamblorModule, ExportsThePlainEntryNamesOnly) {
  EXPECT_NE(ModuleUnderTest().symbol("GetPluginFactory"), nullptr);
  EXPECT_NE(ModuleUnderTest().symbol("InitDll"), nullptr);
  EXPECT_NE(ModuleUnderTest().symbol("ExitDll"), nullptr);
  EXPECT_EQ(ModuleUnderTest().symbol("GetPluginFactory@0"), nullptr);
  EXPECT_EQ(ModuleUnderTest().symbol("_GetPluginFactory@0"), nullptr);
}

TEST(TamblorModule, ExitDllAnswersTrueEvenWithoutAMatchingInitDll) {
  const auto init = ModuleUnderTest().entry;
  const auto exit = ModuleUnderTest().exit;
  ASSERT_NE(init, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit());  // balances the kit's own InitDll
  EXPECT_TRUE(exit());  // one more than there were
  EXPECT_TRUE(init());  // entered again for the rest of the program
}

}  // namespace

}  // namespace tamblor
