// Interface identifiers: the 16 bytes each platform lays out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/ContextMenu.h"
#include "vst3/abi/EditController.h"
#include "vst3/abi/HostApplication.h"
#include "vst3/abi/PlugView.h"
#include "vst3/abi/PluginFactory.h"
#include "vst3/abi/RunLoop.h"
#include "vst3/abi/UnitInfo.h"

namespace vst3 {
namespace {

// Writes the bytes in memory order as 32 upper-case digits, so a failed comparison prints both
// identifiers readably.
std::string hex(const Uid& uid) {
  std::string text;
  char byte[4];
  for (char c : uid.bytes) {
    // Where char is signed, a byte such as 0xE8 would widen to a negative int and print as
    // FFFFFFE8, cut off by the buffer; the cast keeps it at two digits.
    std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(c));
    text += byte;
  }
  return text;
}

// Windows hosts lay identifiers out in the COM order, so these images hold
// on the other platforms only.
#if !defined(_WIN32)
struct KnownIdentifier {
  const char* name;
  // A reference to the declared constant, not a copy: the table only binds to it, and the bytes
  // are read when the test runs, after static initialization.
  const Uid& declared;
  // Must be upper case without separators, since it is compared as text with what hex returns.
  const char* linuxBytes;
};

// Byte images as the host expects them on Linux.
const KnownIdentifier kKnown[] = {
    {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046"},
    {"IPluginBase", IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
    {"IPluginFactory", IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
    {"IPluginFactory2", IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
    {"IPluginFactory3", IPluginFactory3::iid, "4555A2ABC1234E579B12291036878931"},
    {"IBStream", IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
    {"IComponent", IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
    {"IAudioProcessor", IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
    {"IProcessContextRequirements", IProcessContextRequirements::iid, "2A654303EF764E3D95B5FE83730EF6D0"},
    {"IEditController", IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
    {"IEditController2", IEditController2::iid, "7F4EFE59F3204967AC27A3AEAFB63038"},
    {"IUnitInfo", IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
    {"IHostApplication", IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
    {"IComponentHandler", IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
    {"IComponentHandler2", IComponentHandler2::iid, "F040B4B3A36045ECABCDC045B4D5A2CC"},
    {"IComponentHandler3", IComponentHandler3::iid, "69F11617D26B400DA4B6B9647B6EBBAB"},
    {"IContextMenu", IContextMenu::iid, "2E93C8630C9C458897DBECF5AD17817D"},
    {"IContextMenuTarget", IContextMenuTarget::iid, "3CDF2E7585D34144BF86D36BD7C4894D"},
    {"IParameterChanges", IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
    {"IParamValueQueue", IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
    {"IPlugView", IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
    {"IRunLoop", IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
    {"IEventHandler", IEventHandler::iid, "561E65C913A0496F813A2C35654D7983"},
    {"ITimerHandler", ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9"},
    {"IPlugFrame", IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
};

// Goes through the whole table even after a mismatch and names the interface, so one run shows all
// the wrong identifiers. A new interface is covered only once it has a row in the table.
TEST(AbiIdentifier, EveryDeclaredInterfaceHasTheHostsLinuxBytes) {
  for (const KnownIdentifier& known : kKnown) {
    EXPECT_EQ(hex(known.declared), known.linuxBytes) << known.name;
  }
}
#endif

// Calls the COM layout directly, so it is checked on all platforms. The first group is reversed as
// four bytes, E831FF31 to 31FF31E8; the second as two pairs, F2D54301 to D5F20143; the last eight
// bytes keep their order.
TEST(AbiIdentifier, ComLayoutSwapsTheFirstThreeGroups) {
  EXPECT_EQ(hex(makeComUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)), "31FF31E8D5F20143928EBBEE25697802");
  EXPECT_EQ(hex(makeComUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625)), "DB8D88226E15AE458358B34808190625");
  // With the first two groups zero there is nothing to swap, so both layouts must agree.
  EXPECT_EQ(hex(makeComUid(0, 0, 0xC0000000, 0x46)), hex(makePlainUid(0, 0, 0xC0000000, 0x46)));
}

TEST(AbiIdentifier, ComparisonUsesAllSixteenBytes) {
  Uid almost = IComponent::iid;
  // Changes one bit of the last byte in a copy, leaving the declared identifier intact. A
  // comparison that stopped early would still call the two equal.
  almost.bytes[15] ^= 1;
  EXPECT_TRUE(uidEquals(IComponent::iid.bytes, IComponent::iid));
  EXPECT_FALSE(uidEquals(almost.bytes, IComponent::iid));
  // A null pointer must compare as unequal instead of being read.
  EXPECT_FALSE(uidEquals(nullptr, IComponent::iid));
}

}  // namespace
}  // namespace vst3
