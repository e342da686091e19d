// Units (parameter groups) and program lists.
#pragma once

#include <cstddef>

#include "vst3/abi/Stream.h"

namespace vst3 {

// Describes how parameters are grouped into a tree of units and how units refer to lists of
// programs. A unit names its parent by id, and kNoParentUnitId ends the climb;
// ParameterInfo::unitId places a parameter in the tree. A unit's programListId leads to the
// ProgramListInfo with the same id, whose programCount bounds the program index used in the name
// and attribute calls.
inline constexpr UnitID kNoParentUnitId = -1;
// Marks a unit without programs; test for it before looking up a list.
inline constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  std::int32_t programCount;
};

static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);

class IUnitInfo : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

  // [main thread]
  virtual std::int32_t VST3_CALLCONV getUnitCount() = 0;
  virtual tresult VST3_CALLCONV getUnitInfo(std::int32_t unitIndex, UnitInfo& info) = 0;
  virtual std::int32_t VST3_CALLCONV getProgramListCount() = 0;
  virtual tresult VST3_CALLCONV getProgramListInfo(std::int32_t listIndex, ProgramListInfo& info) = 0;
  // Takes the list's id, not the index that getProgramListInfo uses, and passes no length for
  // name, a String128.
  virtual tresult VST3_CALLCONV getProgramName(ProgramListID listId, std::int32_t programIndex, char16* name) = 0;
  virtual tresult VST3_CALLCONV getProgramInfo(ProgramListID listId, std::int32_t programIndex, const char* attributeId,
                                               char16* attributeValue) = 0;
  virtual tresult VST3_CALLCONV hasProgramPitchNames(ProgramListID listId, std::int32_t programIndex) = 0;
  virtual tresult VST3_CALLCONV getProgramPitchName(ProgramListID listId, std::int32_t programIndex,
                                                    std::int16_t midiPitch, char16* name) = 0;
  virtual UnitID VST3_CALLCONV getSelectedUnit() = 0;
  virtual tresult VST3_CALLCONV selectUnit(UnitID unitId) = 0;
  virtual tresult VST3_CALLCONV getUnitByBus(MediaType type, BusDirection dir, std::int32_t busIndex,
                                             std::int32_t channel, UnitID& unitId) = 0;
  // The first id may name a program list or a unit, two separate number spaces that can hold equal
  // values.
  virtual tresult VST3_CALLCONV setUnitProgramData(std::int32_t listOrUnitId, std::int32_t programIndex,
                                                   IBStream* data) = 0;
};

}  // namespace vst3
