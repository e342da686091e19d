// Vtable slots of the declared interfaces, read from the Itanium C++ ABI's
// representation of a pointer to a virtual member function (1 + the byte
// offset of the slot). A method declared out of order would shift every
// later slot and break every host.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Turns pointers to virtual methods into vtable slot numbers and compares them with a table of the
// numbers hosts expect. The SLOT macro builds the rows: it names a method, passes its member
// pointer to slotOf and stores the result beside the expected number. One loop then goes through
// the rows and reports a mismatch by method name. A second test checks that four of the interfaces
// hold nothing besides the vtable pointer, so that a host finds it at the start of the object.
template <class Class, class Member>
std::ptrdiff_t slotOf(Member Class::*member) {
  // The ABI stores two words, the slot value and an adjustment of `this`. Where member pointers
  // have another size the copy below would not fit that layout, so the build stops here.
  static_assert(sizeof member == 2 * sizeof(std::uintptr_t));
  std::uintptr_t raw[2];
  // A member pointer cannot be cast to an integer, so its bytes are copied out instead.
  std::memcpy(raw, &member, sizeof raw);
  // With 8-byte pointers, the third method of an interface lies 16 bytes into the vtable and is
  // stored as 17: (17 - 1) / 8 = 2. This holds for virtual methods only; for a non-virtual one the
  // first word is the function's address and the quotient means nothing.
  return static_cast<std::ptrdiff_t>((raw[0] - 1) / sizeof(void*));
}

// One row of the table: what slotOf computed next to what the binary interface demands.
struct Slot {
  // Points at a string literal made by SLOT, so nobody has to free it.
  const char* method;
  std::ptrdiff_t actual;
  // Signed like `actual`, which keeps the comparison in EXPECT_EQ between equal types.
  std::ptrdiff_t expected;
};

// Name and member pointer come from the same two tokens, so a failure message cannot name another
// method than the one measured. The adjacent literals join into one, for example
// "FUnknown::addRef". An overloaded method would not compile here, as slotOf could not deduce
// which one is meant.
#define SLOT(Interface, method, expected) \
  Slot { #Interface "::" #method, slotOf(&Interface::method), expected }

// Slots count from the start of the whole vtable, inherited methods included. FUnknown takes 0 to
// 2, so interfaces built directly on it continue at 3, and those built on IPluginBase at 5. The
// same method name can therefore have different slots: getState is 13 in IComponent and 7 in
// IEditController.
TEST(AbiVtable, MethodsSitInTheHostsSlots) {
  const std::vector<Slot> slots = {
      SLOT(FUnknown, queryInterface, 0),
      SLOT(FUnknown, addRef, 1),
      SLOT(FUnknown, release, 2),
      SLOT(IPluginBase, initialize, 3),
      SLOT(IPluginBase, terminate, 4),
      SLOT(IPluginFactory, getFactoryInfo, 3),
      SLOT(IPluginFactory, countClasses, 4),
      SLOT(IPluginFactory, getClassInfo, 5),
      SLOT(IPluginFactory, createInstance, 6),
      SLOT(IPluginFactory2, getClassInfo2, 7),
      SLOT(IPluginFactory3, getClassInfoUnicode, 8),
      SLOT(IPluginFactory3, setHostContext, 9),
      SLOT(IBStream, read, 3),
      SLOT(IBStream, write, 4),
      SLOT(IBStream, seek, 5),
      SLOT(IBStream, tell, 6),
      SLOT(IComponent, getControllerClassId, 5),
      SLOT(IComponent, setIoMode, 6),
      SLOT(IComponent, getBusCount, 7),
      SLOT(IComponent, getBusInfo, 8),
      SLOT(IComponent, getRoutingInfo, 9),
      SLOT(IComponent, activateBus, 10),
      SLOT(IComponent, setActive, 11),
      SLOT(IComponent, setState, 12),
      SLOT(IComponent, getState, 13),
      SLOT(IAudioProcessor, setBusArrangements, 3),
      SLOT(IAudioProcessor, getBusArrangement, 4),
      SLOT(IAudioProcessor, canProcessSampleSize, 5),
      SLOT(IAudioProcessor, getLatencySamples, 6),
      SLOT(IAudioProcessor, setupProcessing, 7),
      SLOT(IAudioProcessor, setProcessing, 8),
      SLOT(IAudioProcessor, process, 9),
      SLOT(IAudioProcessor, getTailSamples, 10),
      SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
      SLOT(IEditController, setComponentState, 5),
      SLOT(IEditController, setState, 6),
      SLOT(IEditController, getState, 7),
      SLOT(IEditController, getParameterCount, 8),
      SLOT(IEditController, getParameterInfo, 9),
      SLOT(IEditController, getParamStringByValue, 10),
      SLOT(IEditController, getParamValueByString, 11),
      SLOT(IEditController, normalizedParamToPlain, 12),
      SLOT(IEditController, plainParamToNormalized, 13),
      SLOT(IEditController, getParamNormalized, 14),
      SLOT(IEditController, setParamNormalized, 15),
      SLOT(IEditController, setComponentHandler, 16),
      SLOT(IEditController, createView, 17),
      SLOT(IEditController2, setKnobMode, 3),
      SLOT(IEditController2, openHelp, 4),
      SLOT(IEditController2, openAboutBox, 5),
      SLOT(IUnitInfo, getUnitCount, 3),
      SLOT(IUnitInfo, getUnitInfo, 4),
      SLOT(IUnitInfo, getProgramListCount, 5),
      SLOT(IUnitInfo, getProgramListInfo, 6),
      SLOT(IUnitInfo, getProgramName, 7),
      SLOT(IUnitInfo, getProgramInfo, 8),
      SLOT(IUnitInfo, hasProgramPitchNames, 9),
      SLOT(IUnitInfo, getProgramPitchName, 10),
      SLOT(IUnitInfo, getSelectedUnit, 11),
      SLOT(IUnitInfo, selectUnit, 12),
      SLOT(IUnitInfo, getUnitByBus, 13),
      SLOT(IUnitInfo, setUnitProgramData, 14),
      SLOT(IHostApplication, getName, 3),
      SLOT(IHostApplication, createInstance, 4),
      SLOT(IComponentHandler, beginEdit, 3),
      SLOT(IComponentHandler, performEdit, 4),
      SLOT(IComponentHandler, endEdit, 5),
      SLOT(IComponentHandler, restartComponent, 6),
      SLOT(IComponentHandler2, setDirty, 3),
      SLOT(IComponentHandler2, requestOpenEditor, 4),
      SLOT(IComponentHandler2, startGroupEdit, 5),
      SLOT(IComponentHandler2, finishGroupEdit, 6),
      SLOT(IComponentHandler3, createContextMenu, 3),
      SLOT(IContextMenuTarget, executeMenuItem, 3),
      SLOT(IContextMenu, getItemCount, 3),
      SLOT(IContextMenu, getItem, 4),
      SLOT(IContextMenu, addItem, 5),
      SLOT(IContextMenu, removeItem, 6),
      SLOT(IContextMenu, popup, 7),
      SLOT(IParameterChanges, getParameterCount, 3),
      SLOT(IParameterChanges, getParameterData, 4),
      SLOT(IParameterChanges, addParameterData, 5),
      SLOT(IParamValueQueue, getParameterId, 3),
      SLOT(IParamValueQueue, getPointCount, 4),
      SLOT(IParamValueQueue, getPoint, 5),
      SLOT(IParamValueQueue, addPoint, 6),
      SLOT(IPlugView, isPlatformTypeSupported, 3),
      SLOT(IPlugView, attached, 4),
      SLOT(IPlugView, removed, 5),
      SLOT(IPlugView, onWheel, 6),
      SLOT(IPlugView, onKeyDown, 7),
      SLOT(IPlugView, onKeyUp, 8),
      SLOT(IPlugView, getSize, 9),
      SLOT(IPlugView, onSize, 10),
      SLOT(IPlugView, onFocus, 11),
      SLOT(IPlugView, setFrame, 12),
      SLOT(IPlugView, canResize, 13),
      SLOT(IPlugView, checkSizeConstraint, 14),
      SLOT(IPlugFrame, resizeView, 3),
      SLOT(IRunLoop, registerEventHandler, 3),
      SLOT(IRunLoop, unregisterEventHandler, 4),
      SLOT(IRunLoop, registerTimer, 5),
      SLOT(IRunLoop, unregisterTimer, 6),
      SLOT(IEventHandler, onFDIsSet, 3),
      SLOT(ITimerHandler, onTimer, 3),
  };
  // EXPECT rather than ASSERT lets the loop go on after a failure. A method inserted too early
  // then shows as a run of failures, whose first row points at the place.
  for (const Slot& slot : slots) EXPECT_EQ(slot.actual, slot.expected) << slot.method;
}

// A data member or a second polymorphic base would make these objects larger than one pointer.
// IPluginFactory3 also shows that extending an interface step by step adds slots to the one vtable
// and no further pointer.
TEST(AbiVtable, InterfacesCarryOnlyTheirVtablePointer) {
  EXPECT_EQ(sizeof(IComponent), sizeof(void*));
  EXPECT_EQ(sizeof(IEditController), sizeof(void*));
  EXPECT_EQ(sizeof(IPluginFactory3), sizeof(void*));
  EXPECT_EQ(sizeof(IPlugView), sizeof(void*));
}

}  // namespace
}  // namespace vst3
