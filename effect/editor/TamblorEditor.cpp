#include "effect/editor/TamblorEditor.h"

#include "editor/HeadlessGraphics.h"
#include "editor/IKnobMultiControlHoverText.h"
#include "editor/IKnobMultiControlText.h"
#include "editor/IReductionMeterControl.h"
#include "effect/TamblorParameters.h"
#include "effect/editor/EmbeddedData.h"
#include "framework/IEffectBase.h"
#if defined(_WIN32)
#include "editor/win/IGraphicsWin.h"
#elif defined(__linux__)
#include "editor/x11/IGraphicsX11.h"
#endif

namespace tamblor {

namespace {

#if defined(_WIN32)
using PlatformGraphics = IGraphicsWin;

// The images and the window class belong to the module whose factory made the
// effect; an effect made outside a module keeps the surface's own module.
void UseModuleOf(const IEffectBase& plugin, IGraphicsWin& surface) {
  if (plugin.InstanceInfo() != nullptr) surface.SetModuleInstance(static_cast<HINSTANCE>(plugin.InstanceInfo()));
  surface.SetWindowNames(kTamblorWindowClass, kTamblorWindowTitle);
}
#elif defined(__linux__)
using PlatformGraphics = IGraphicsX11;

// The images come from the copies compiled into the module.
void UseModuleOf(const IEffectBase&, IGraphicsX11& surface) { surface.SetPngSource(EmbeddedPng); }
#else
using PlatformGraphics = HeadlessGraphics;

// Without a module of resources, the images come from the copies compiled in.
void UseModuleOf(const IEffectBase&, HeadlessGraphics& surface) { surface.pngSource = EmbeddedPng; }
#endif

constexpr int kKnobTop = 40;
// The gain-reduction meter in the free band of the top strip, right of the
// title and left of the top-right screw; its scale follows Max reduction.
constexpr Rect kMeterRect{420, 8, 1120, 28};
constexpr int kTextKnobBottom = 139;

enum class Strip { Unipolar, Centred };

struct Knob {
  int param;
  int x;
  Strip strip;
  const char* unitLabel;  // null: the value text shows only while the knob is pointed at or dragged
};

// In list order, which is the drawing order: Makeup Gain comes before Max
// reduction although it stands to its right (they do not overlap).
constexpr Knob kKnobs[] = {
    {kPower, 27, Strip::Unipolar, "ms"},       {kAttack, 130, Strip::Unipolar, "ms"},
    {kRelease, 233, Strip::Unipolar, "ms"},    {kThreshold, 336, Strip::Unipolar, "dB"},
    {kSlope, 439, Strip::Unipolar, ""},        {kSoftness, 542, Strip::Unipolar, nullptr},
    {kColor, 645, Strip::Centred, nullptr},    {kQuality, 748, Strip::Unipolar, nullptr},
    {kMakeupGain, 954, Strip::Unipolar, "dB"}, {kMaxReduction, 851, Strip::Unipolar, "dB"},
    {kDryWet, 1057, Strip::Centred, nullptr},
};

}  // namespace

std::unique_ptr<IGraphics> BuildTamblorEditor(IEffectBase& plugin) {
  // The Windows surface has a Win32 window, the Linux one an X11 window;
  // elsewhere the surface is headless. Every surface loads the images from the module.
  auto surface =
      std::make_unique<PlatformGraphics>(&plugin, kTamblorEditorWidth, kTamblorEditorHeight, kTamblorEditorFrameRate);
  UseModuleOf(plugin, *surface);
  LayOutTamblorEditor(*surface, plugin);
  return surface;
}

void LayOutTamblorEditor(IGraphics& surface, IEffectBase& plugin) {
  surface.SetBackground(kMetalPngId, "resources/img/metal.png");
  const BitmapRef unipolar = surface.LoadStrip(kUniSmallPngId, "resources/img/uni-small.png", 20);
  const BitmapRef centred = surface.LoadStrip(kBiSmallPngId, "resources/img/bi-small.png", 19);
  const TextStyle valueText(10, Color{255, 255, 255, 255}, EmphasisBold);

  for (const Knob& knob : kKnobs) {
    const BitmapRef& strip = knob.strip == Strip::Centred ? centred : unipolar;
    const Rect rect{knob.x, kKnobTop, knob.x + strip.width, kTextKnobBottom};
    if (knob.unitLabel)
      surface.AddControl(
          std::make_unique<IKnobMultiControlText>(&plugin, rect, knob.param, strip, valueText, knob.unitLabel));
    else
      surface.AddControl(std::make_unique<IKnobMultiControlHoverText>(&plugin, rect, knob.param, strip, valueText));
  }
  surface.AddControl(
      std::make_unique<IReductionMeterControl>(&plugin, kMeterRect, plugin.ReductionMeter(), kMaxReduction, valueText));
}

HeadlessGraphics& AttachHeadlessTamblorEditor(IEffectBase& plugin) {
  auto graphics =
      std::make_unique<HeadlessGraphics>(&plugin, kTamblorEditorWidth, kTamblorEditorHeight, kTamblorEditorFrameRate);
  graphics->pngSource = EmbeddedPng;
  LayOutTamblorEditor(*graphics, plugin);
  HeadlessGraphics& surface = *graphics;
  plugin.AttachEditor(std::move(graphics));
  return surface;
}

}  // namespace tamblor
