// The host's context menu for a parameter, reached through IComponentHandler3.
#pragma once

#include <cstddef>

#include "vst3/abi/Unknown.h"

namespace vst3 {

// Lets a plug-in extend and show the host's menu for a parameter. createContextMenu yields the
// menu, addItem pairs an item with a target, popup shows it, and the user's choice comes back
// through executeMenuItem with the item's tag. Items that share a target therefore need different
// tags.
class IPlugView;

inline constexpr std::int32_t kMenuItemIsSeparator = 0x1;
inline constexpr std::int32_t kMenuItemIsDisabled = 0x2;
inline constexpr std::int32_t kMenuItemIsChecked = 0x4;

struct IContextMenuItem {
  String128 name;
  std::int32_t tag;
  std::int32_t flags;
};

static_assert(sizeof(IContextMenuItem) == 264 && offsetof(IContextMenuItem, flags) == 260);

class IContextMenuTarget : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);

  // [main thread]
  virtual tresult VST3_CALLCONV executeMenuItem(std::int32_t tag) = 0;
};

class IContextMenu : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);

  // [main thread]
  virtual std::int32_t VST3_CALLCONV getItemCount() = 0;
  virtual tresult VST3_CALLCONV getItem(std::int32_t index, IContextMenuItem& item, IContextMenuTarget** target) = 0;
  virtual tresult VST3_CALLCONV addItem(const IContextMenuItem& item, IContextMenuTarget* target) = 0;
  virtual tresult VST3_CALLCONV removeItem(const IContextMenuItem& item, IContextMenuTarget* target) = 0;
  virtual tresult VST3_CALLCONV popup(std::int32_t x, std::int32_t y) = 0;
};

class IComponentHandler3 : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);

  // [main thread]
  virtual IContextMenu* VST3_CALLCONV createContextMenu(IPlugView* plugView, const ParamID* paramID) = 0;
};

}  // namespace vst3
