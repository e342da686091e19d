// The editor view the host embeds, and the host frame that holds it.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

// Describes how a host embeds a plug-in's editor window and how the two agree on its size. The
// host checks the platform type, hands over its frame with setFrame, and passes the parent window
// to attached; removed ends that stay. Size changes run both ways: the host calls onSize, while
// the plug-in asks through resizeView on the frame.
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kEditorViewType = "editor";

// Holds edges rather than a size: {10, 20, 410, 320} is 400 wide and 300 high.
struct ViewRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

static_assert(sizeof(ViewRect) == 16);

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

  // [main thread]
  virtual tresult VST3_CALLCONV isPlatformTypeSupported(const char* type) = 0;
  virtual tresult VST3_CALLCONV attached(void* parent, const char* type) = 0;
  virtual tresult VST3_CALLCONV removed() = 0;
  virtual tresult VST3_CALLCONV onWheel(float distance) = 0;
  virtual tresult VST3_CALLCONV onKeyDown(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual tresult VST3_CALLCONV onKeyUp(char16 key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual tresult VST3_CALLCONV getSize(ViewRect* size) = 0;
  virtual tresult VST3_CALLCONV onSize(ViewRect* newSize) = 0;
  virtual tresult VST3_CALLCONV onFocus(TBool state) = 0;
  virtual tresult VST3_CALLCONV setFrame(IPlugFrame* frame) = 0;
  // kResultTrue is 0 and kResultFalse is 1, so compare the answer with kResultTrue; taken as a
  // bool it reads backwards.
  virtual tresult VST3_CALLCONV canResize() = 0;
  virtual tresult VST3_CALLCONV checkSizeConstraint(ViewRect* rect) = 0;
};

// Offered by a view that draws at the host's scale factor (screen pixels per
// pixel of its layout).
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
  using ScaleFactor = float;

  virtual tresult VST3_CALLCONV setContentScaleFactor(ScaleFactor factor) = 0;
};

class IPlugFrame : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

  // [main thread]
  virtual tresult VST3_CALLCONV resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

}  // namespace vst3
