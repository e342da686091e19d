// The edit controller: exported parameters, their conversions and texts,
// and the host's component handler that receives edits.
#pragma once

#include <cstddef>

#include "vst3/abi/PluginBase.h"
#include "vst3/abi/Stream.h"

namespace vst3 {

// Defines how a host reads, converts and sets a plug-in's parameters, and how the plug-in reports
// edits back. The host lists parameters by index through getParameterInfo, then addresses them by
// the id found there. Values cross the interface normalized to 0..1, with normalizedParamToPlain
// and its inverse converting to the parameter's own range. Edits made in the plug-in's editor
// travel the other way, through the IComponentHandler given to setComponentHandler.
class IPlugView;

inline constexpr std::int32_t kParameterCanAutomate = 0x1;
inline constexpr std::int32_t kParameterIsReadOnly = 0x2;
inline constexpr std::int32_t kParameterIsWrapAround = 0x4;
inline constexpr std::int32_t kParameterIsList = 0x8;
inline constexpr std::int32_t kParameterIsHidden = 0x10;
inline constexpr std::int32_t kParameterIsProgramChange = 0x8000;
inline constexpr std::int32_t kParameterIsBypass = 0x10000;

inline constexpr UnitID kRootUnitId = 0;
inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;

// stepCount counts the steps between states, not the states: 0 is continuous, 1 is a switch, and 3
// gives four states at 0, 1/3, 2/3 and 1. The three 256-byte texts after id end at 772, so the
// double lands on 776 without padding.
struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  std::int32_t stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  std::int32_t flags;
};

static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, flags) == 788);

// IComponentHandler::restartComponent flags.
inline constexpr std::int32_t kReloadComponent = 0x1;
// These flags are bits that can be joined in one restartComponent call: 0x4 | 0x8 = 0xC reports
// changed values and changed latency together.
inline constexpr std::int32_t kIoChanged = 0x2;
inline constexpr std::int32_t kParamValuesChanged = 0x4;
inline constexpr std::int32_t kLatencyChanged = 0x8;
inline constexpr std::int32_t kParamTitlesChanged = 0x10;

class IComponentHandler : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

  // [main thread]
  virtual tresult VST3_CALLCONV beginEdit(ParamID id) = 0;
  // Belongs between beginEdit and endEdit for the same id, so that the host can treat one mouse
  // gesture as a single edit when it records automation or undo.
  virtual tresult VST3_CALLCONV performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3_CALLCONV endEdit(ParamID id) = 0;
  virtual tresult VST3_CALLCONV restartComponent(std::int32_t flags) = 0;
};

class IComponentHandler2 : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

  // [main thread]
  virtual tresult VST3_CALLCONV setDirty(TBool state) = 0;
  virtual tresult VST3_CALLCONV requestOpenEditor(const char* name) = 0;
  virtual tresult VST3_CALLCONV startGroupEdit() = 0;
  virtual tresult VST3_CALLCONV finishGroupEdit() = 0;
};

class IEditController : public IPluginBase {
 public:
  static constexpr Uid iid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

  // [main thread]
  virtual tresult VST3_CALLCONV setComponentState(IBStream* state) = 0;
  // Same names as IComponent's pair: in a single-component object one
  // override fills both vtable slots.
  virtual tresult VST3_CALLCONV setState(IBStream* state) = 0;
  virtual tresult VST3_CALLCONV getState(IBStream* state) = 0;
  virtual std::int32_t VST3_CALLCONV getParameterCount() = 0;
  virtual tresult VST3_CALLCONV getParameterInfo(std::int32_t paramIndex, ParameterInfo& info) = 0;
  // No length is passed, so the text with its terminating zero has to fit the 128 units of a
  // String128.
  virtual tresult VST3_CALLCONV getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) = 0;
  virtual tresult VST3_CALLCONV getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue VST3_CALLCONV normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_CALLCONV plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_CALLCONV getParamNormalized(ParamID id) = 0;
  // The value comes from the host, so an implementation that answered with performEdit would send
  // the host its own change back as a new edit.
  virtual tresult VST3_CALLCONV setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult VST3_CALLCONV setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* VST3_CALLCONV createView(const char* name) = 0;
};

inline constexpr std::int32_t kCircularMode = 0;
inline constexpr std::int32_t kRelativCircularMode = 1;
inline constexpr std::int32_t kLinearMode = 2;

class IEditController2 : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

  // [main thread]
  virtual tresult VST3_CALLCONV setKnobMode(std::int32_t mode) = 0;
  virtual tresult VST3_CALLCONV openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3_CALLCONV openAboutBox(TBool onlyCheck) = 0;
};

}  // namespace vst3
