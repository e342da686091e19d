/*
 * Carries a host's C calls to the IEffectCLAP object behind the plug-in pointer. PluginTableFor
 * builds the table the host calls first; its extension query goes to the object, while
 * ExtensionTable looks up the constant extension tables by id. Entries that need the object run
 * through Guarded or GuardedVoid, which find it from the plug-in pointer and turn a missing object
 * or an exception into a fixed fallback. The tables hold no per-instance state, so one set serves
 * several instances at once. Pointers that an entry dereferences itself are tested for null before
 * the call is forwarded.
 */
#include "clap/adapter/PluginTables.h"

#include <cstring>

#include "clap/adapter/IEffectCLAP.h"
#include "framework/NoThrow.h"

namespace tamblor {
namespace {

using namespace clap;

// Runs `body` on the object behind `plugin`; `fallback` when there is none or
// the body throws.
template <class Result, class Body>
Result Guarded(const clap_plugin_t* plugin, Result fallback, Body&& body) noexcept {
  // Of runs outside NoThrow, which is fine because it is noexcept itself. The null test has to
  // come first, since the lambda dereferences effect.
  IEffectCLAP* effect = IEffectCLAP::Of(plugin);
  return effect != nullptr ? NoThrow(fallback, [&] { return body(*effect); }) : fallback;
}

// Guarded needs a result to return, so the body is wrapped to yield a dummy 0 that is dropped
// here. An exception is swallowed, and the host gets no sign of it.
template <class Body>
void GuardedVoid(const clap_plugin_t* plugin, Body&& body) noexcept {
  Guarded(plugin, 0, [&](IEffectCLAP& effect) {
    body(effect);
    return 0;
  });
}

bool CLAP_CALLCONV PluginInit(const clap_plugin_t* plugin) {
  return Guarded(plugin, false, [](IEffectCLAP& e) { return e.Init(); });
}

void CLAP_CALLCONV PluginDestroy(const clap_plugin_t* plugin) {
  GuardedVoid(plugin, [](IEffectCLAP& e) {
    // Deactivation comes before the delete, while the whole object still exists.
    e.Deactivate();
    // Frees the object whose pointer Guarded still holds. Neither the rest of this body nor
    // Guarded touches it afterwards; code added after the delete would use freed memory.
    delete &e;
  });
}

// A setup the object refuses and an exception during activation look the same to the host: both
// answer false.
bool CLAP_CALLCONV PluginActivate(const clap_plugin_t* plugin, double rate, std::uint32_t minFrames,
                                  std::uint32_t maxFrames) {
  return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Activate(rate, minFrames, maxFrames); });
}

void CLAP_CALLCONV PluginDeactivate(const clap_plugin_t* plugin) {
  GuardedVoid(plugin, [](IEffectCLAP& e) { e.Deactivate(); });
}

bool CLAP_CALLCONV PluginStartProcessing(const clap_plugin_t* plugin) {
  return Guarded(plugin, false, [](IEffectCLAP& e) { return e.StartProcessing(); });
}

void CLAP_CALLCONV PluginStopProcessing(const clap_plugin_t* plugin) {
  GuardedVoid(plugin, [](IEffectCLAP& e) { e.StopProcessing(); });
}

void CLAP_CALLCONV PluginReset(const clap_plugin_t* plugin) {
  GuardedVoid(plugin, [](IEffectCLAP& e) { e.Reset(); });
}

clap_process_status CLAP_CALLCONV PluginProcess(const clap_plugin_t* plugin, const clap_process_t* process) {
  // Tested before Guarded because the lambda dereferences the pointer to form the reference that
  // Process takes.
  if (process == nullptr) return CLAP_PROCESS_ERROR;
  return Guarded(plugin, CLAP_PROCESS_ERROR, [&](IEffectCLAP& e) { return e.Process(*process); });
}

const void* CLAP_CALLCONV PluginGetExtension(const clap_plugin_t* plugin, const char* id) {
  if (id == nullptr) return nullptr;
  // The cast makes Guarded deduce const void* as its result type; a bare nullptr would give
  // std::nullptr_t, which cannot hold a table's address.
  return Guarded(plugin, static_cast<const void*>(nullptr), [&](IEffectCLAP& e) { return e.Extension(id); });
}

void CLAP_CALLCONV PluginOnMainThread(const clap_plugin_t* plugin) {
  GuardedVoid(plugin, [](IEffectCLAP& e) { e.OnMainThread(); });
}

// In this and the following tables the entries are positional: each lambda must stand where the
// ABI struct has its field. Lambdas without captures convert to the plain function pointers the
// structs hold, so an entry can use nothing but its arguments.
constexpr clap_plugin_audio_ports_t kAudioPorts = {
    [](const clap_plugin_t* plugin, bool isInput) -> std::uint32_t {
      return Guarded(plugin, 0u, [&](IEffectCLAP& e) { return e.PortCount(isInput); });
    },
    [](const clap_plugin_t* plugin, std::uint32_t index, bool isInput, clap_audio_port_info_t* info) {
      if (info == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.PortInfo(index, isInput, *info); });
    },
};

// In order: count, info, value, value to text, text to value, flush. The object fills results
// through references, hence the null tests on the info and value pointers.
constexpr clap_plugin_params_t kParams = {
    [](const clap_plugin_t* plugin) -> std::uint32_t {
      return Guarded(plugin, 0u, [](IEffectCLAP& e) { return e.ParamCount(); });
    },
    [](const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info) {
      if (info == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.ParamInfo(index, *info); });
    },
    [](const clap_plugin_t* plugin, clap_id id, double* value) {
      if (value == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.GetValue(id, *value); });
    },
    [](const clap_plugin_t* plugin, clap_id id, double value, char* text, std::uint32_t capacity) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.ValueToText(id, value, text, capacity); });
    },
    [](const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
      if (value == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.TextToValue(id, text, *value); });
    },
    [](const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out) {
      GuardedVoid(plugin, [&](IEffectCLAP& e) { e.Flush(in, out); });
    },
};

// An exception partway through a save or load reaches the host as false.
constexpr clap_plugin_state_t kState = {
    [](const clap_plugin_t* plugin, const clap_ostream_t* stream) {
      if (stream == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.SaveState(*stream); });
    },
    [](const clap_plugin_t* plugin, const clap_istream_t* stream) {
      if (stream == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.LoadState(*stream); });
    },
};

// The cast gives the lambda the unsigned type of the 0u fallback, as Guarded's result and the
// table entry need. Without an object the answer is 0.
constexpr clap_plugin_latency_t kLatency = {
    [](const clap_plugin_t* plugin) -> std::uint32_t {
      return Guarded(plugin, 0u, [](IEffectCLAP& e) { return static_cast<std::uint32_t>(e.Latency()); });
    },
};

// The first entry says the plug-in has no hard realtime requirement. It is a constant, so it
// answers without looking up the object; only a mode change is forwarded.
constexpr clap_plugin_render_t kRender = {
    [](const clap_plugin_t*) CLAP_CALLCONV { return false; },
    [](const clap_plugin_t* plugin, clap_plugin_render_mode mode) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.SetRenderMode(mode); });
    },
};

// location goes on untested because null is its normal value for presets that live inside the
// plug-in.
constexpr clap_plugin_preset_load_t kPresetLoad = {
    [](const clap_plugin_t* plugin, std::uint32_t kind, const char* location, const char* key) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.LoadPreset(kind, location, key); });
    },
};

// Several entries share a signature, such as can-resize, show and hide, so the compiler would not
// notice if two of them were swapped. Resizing by the user, resize hints and a transient parent
// are declined with false, and a suggested title is ignored, all without reaching the editor.
constexpr clap_plugin_gui_t kGui = {
    [](const clap_plugin_t* plugin, const char* api, bool isFloating) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().IsApiSupported(api, isFloating); });
    },
    [](const clap_plugin_t* plugin, const char** api, bool* isFloating) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().PreferredApi(api, isFloating); });
    },
    [](const clap_plugin_t* plugin, const char* api, bool isFloating) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().Create(api, isFloating); });
    },
    [](const clap_plugin_t* plugin) { GuardedVoid(plugin, [](IEffectCLAP& e) { e.Editor().Destroy(); }); },
    [](const clap_plugin_t* plugin, double scale) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().SetScale(scale); });
    },
    [](const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
      // Both pointers are needed, since the editor gets two references; one null is enough to
      // refuse the call.
      if (width == nullptr || height == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().Size(*width, *height); });
    },
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; },
    [](const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
      if (width == nullptr || height == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().AdjustSize(*width, *height); });
    },
    [](const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height) {
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().SetSize(width, height); });
    },
    [](const clap_plugin_t* plugin, const clap_window_t* window) {
      if (window == nullptr) return false;
      return Guarded(plugin, false, [&](IEffectCLAP& e) { return e.Editor().SetParent(*window); });
    },
    [](const clap_plugin_t*, const clap_window_t*) { return false; },
    [](const clap_plugin_t*, const char*) {},
    [](const clap_plugin_t* plugin) {
      return Guarded(plugin, false, [](IEffectCLAP& e) { return e.Editor().Show(); });
    },
    // The window stays mapped until destroy: hiding is not offered.
    [](const clap_plugin_t*) { return false; },
};

#if defined(__linux__)
// Exists only on Linux, so its row in kExtensions needs the same condition or the other platforms
// would not compile.
constexpr clap_plugin_timer_support_t kTimerSupport = {
    [](const clap_plugin_t* plugin, clap_id timer) {
      GuardedVoid(plugin, [&](IEffectCLAP& e) { e.Editor().OnTimer(timer); });
    },
};

constexpr clap_plugin_posix_fd_support_t kPosixFdSupport = {
    [](const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t) {
      // Only the descriptor is passed on; the flags telling which event occurred are dropped, so
      // OnFd cannot tell reading from writing by its argument.
      GuardedVoid(plugin, [&](IEffectCLAP& e) { e.Editor().OnFd(fd); });
    },
};
#endif

// The tables have unrelated types, so they are held as const void*. The id alone tells the host
// which type to cast back to, and pairing an id with the wrong table would still compile.
struct ExtensionEntry {
  const char* id;
  const void* table;
};

// The fallback 0.0 is in decibels and so means no gain change.
constexpr clap_plugin_gain_adjustment_metering_t kGainAdjustmentMetering = {
    [](const clap_plugin_t* plugin) -> double {
      return Guarded(plugin, 0.0, [](IEffectCLAP& e) { return e.LastGainAdjustment(); });
    },
};

// Preset loading is listed under two ids with the same table, so a host asking for either one gets
// the same entries.
constexpr ExtensionEntry kExtensions[] = {
    {CLAP_EXT_AUDIO_PORTS, &kAudioPorts},
    {CLAP_EXT_PARAMS, &kParams},
    {CLAP_EXT_STATE, &kState},
    {CLAP_EXT_LATENCY, &kLatency},
    {CLAP_EXT_RENDER, &kRender},
    {CLAP_EXT_GAIN_ADJUSTMENT_METERING, &kGainAdjustmentMetering},
    {CLAP_EXT_PRESET_LOAD, &kPresetLoad},
    {CLAP_EXT_PRESET_LOAD_COMPAT, &kPresetLoad},
    {CLAP_EXT_GUI, &kGui},
#if defined(__linux__)
    {CLAP_EXT_TIMER_SUPPORT, &kTimerSupport},
    {CLAP_EXT_POSIX_FD_SUPPORT, &kPosixFdSupport},
#endif
};

}  // namespace

// The entries are positional here too. The effect goes into the plug-in data slot, and the
// descriptor is kept as a pointer, so it must outlive the returned struct.
clap_plugin_t PluginTableFor(IEffectCLAP* effect, const clap_plugin_descriptor_t* descriptor) {
  return clap_plugin_t{descriptor,
                       effect,
                       PluginInit,
                       PluginDestroy,
                       PluginActivate,
                       PluginDeactivate,
                       PluginStartProcessing,
                       PluginStopProcessing,
                       PluginReset,
                       PluginProcess,
                       PluginGetExtension,
                       PluginOnMainThread};
}

// The id must not be null, as strcmp would read through it; PluginGetExtension turns null away
// before asking the object.
const void* ExtensionTable(const char* id) {
  for (const ExtensionEntry& entry : kExtensions)
    if (std::strcmp(entry.id, id) == 0) return entry.table;
  // An unknown id is an ordinary case: null tells the host that the extension is not offered.
  return nullptr;
}

}  // namespace tamblor
