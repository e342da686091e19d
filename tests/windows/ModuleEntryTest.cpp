// What only a Windows host sees of the built module, loaded with LoadLibrary:
// its exported names, its entry and exit calls and the class id in the COM
// byte order.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "tests/vst3/host/ModuleUnderTest.h"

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

TEST(TamblorModule, ClassIdHasTheComByteOrder) {
  IPluginFactory* factory = ModuleUnderTest().Factory();
  ASSERT_NE(factory, nullptr);
  PClassInfo info{};
  ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
  factory->release();
  const unsigned char comBytes[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                      'Q',  'r',  'v',  'x',  0x6C, 0x76, 0x75, 0x32};
  EXPECT_EQ(std::memcmp(info.cid, comBytes, sizeof comBytes), 0);
}

}  // namespace
