// The LV2 UI of the built bundle in a host of our own: lilv finds the UI and
// its binary, which is loaded with dlopen and instantiated in a top-level X
// window of this host, ticked through ui:idleInterface, fed port values as a
// host sends them, and driven with input synthesized by XTest. The tests need
// an X server (the test script starts Xvfb); without one they are skipped.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/lv2/PortPicture.h"
#include "tests/x11/HostDisplay.h"

namespace tamblor::lv2test {
namespace {

using namespace std::chrono_literals;
using namespace lilvhost;
using namespace panel;
using x11test::HostDisplay;

// What the UI asked of the host, in order.
struct HostCall {
  enum Kind { Write, TouchBegin, TouchEnd } kind;
  std::uint32_t port;
  float value;  // Write only
};

// The plug-in's X11 UI, instantiated as a host does: the UI and its binary
// from lilv, ui:parent, ui:touch, ui:idleInterface and ui:resize offered,
// and with a scale factor, the options with ui:scaleFactor and urid:map.
class TamblorUi {
 public:
  TamblorUi(TamblorWorld& world, unsigned long parent, std::optional<float> scaleFactor = std::nullopt) {
    if (scaleFactor) {
      scaleFactor_ = *scaleFactor;
      options_[0] = {LV2_OPTIONS_INSTANCE, 0, Map(LV2_UI__scaleFactor), sizeof(float), Map(LV2_ATOM__Float),
                     &scaleFactor_};
      features_[4] = &optionsFeature_;
      features_[5] = &mapFeature_;
    }
    LilvUIs* uis = lilv_plugin_get_uis(world.plugin);
    const LilvUI* ui = lilv_uis_get_by_uri(uis, world.Uri(kTamblorUiUri));
    if (ui == nullptr || !lilv_ui_is_a(ui, world.Uri(LV2_UI__X11UI))) throw std::runtime_error("no X11 UI");
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    lilv_free(path);
    lilv_uis_free(uis);
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor"));
    descriptor_ = entry != nullptr ? entry(0) : nullptr;
    if (descriptor_ == nullptr) throw std::runtime_error("no lv2ui_descriptor");
    parentFeature_.data = reinterpret_cast<void*>(parent);
    handle_ = descriptor_->instantiate(descriptor_, kTamblorUri, TAMBLOR_LV2_BUNDLE, &TamblorUi::WritePort, this,
                                       &widget_, features_);
    if (handle_ == nullptr) throw std::runtime_error("the UI did not instantiate");
    idle_ = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
  }
  ~TamblorUi() {
    if (handle_ != nullptr) descriptor_->cleanup(handle_);
    if (library_ != nullptr) dlclose(library_);
  }
  TamblorUi(const TamblorUi&) = delete;
  TamblorUi& operator=(const TamblorUi&) = delete;

  void PortEvent(std::uint32_t port, float value) { descriptor_->port_event(handle_, port, sizeof value, 0, &value); }
  // The host's idle calls for a while, as hosts make them (every 40 ms or so).
  void IdleFor(std::chrono::milliseconds span) {
    for (auto end = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < end;) {
      ASSERT_EQ(idle_->idle(handle_), 0);
      std::this_thread::sleep_for(10ms);
    }
  }
  // Idles as a host does until `done` holds or ten seconds pass: what the UI
  // shows or sends waits for the X server and the idle calls.
  template <class Condition>
  void IdleUntil(Condition&& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) IdleFor(20ms);
  }
  ::Window Widget() const { return static_cast<::Window>(reinterpret_cast<std::uintptr_t>(widget_)); }

  std::vector<HostCall> calls;
  std::vector<std::vector<int>> resizes;  // width, height, as ui:resize was asked

 private:
  static void WritePort(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                        const void* buffer) {
    if (protocol == 0 && size == sizeof(float))
      static_cast<TamblorUi*>(controller)->calls.push_back({HostCall::Write, port, *static_cast<const float*>(buffer)});
  }
  static void Touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
    static_cast<TamblorUi*>(handle)->calls.push_back({grabbed ? HostCall::TouchBegin : HostCall::TouchEnd, port, 0});
  }

  static int Resize(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<TamblorUi*>(handle)->resizes.push_back({width, height});
    return 0;
  }
  LV2_URID Map(const char* uri) {
    for (std::size_t i = 0; i < uris_.size(); ++i)
      if (uris_[i] == uri) return LV2_URID(i + 1);
    uris_.emplace_back(uri);
    return LV2_URID(uris_.size());
  }
  static LV2_URID MapUri(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<TamblorUi*>(handle)->Map(uri);
  }

  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
  LV2UI_Handle handle_ = nullptr;
  LV2UI_Widget widget_ = nullptr;
  const LV2UI_Idle_Interface* idle_ = nullptr;
  LV2UI_Touch touch_{this, &TamblorUi::Touch};
  LV2_Feature parentFeature_{LV2_UI__parent, nullptr};
  LV2_Feature touchFeature_{LV2_UI__touch, &touch_};
  LV2_Feature idleFeature_{LV2_UI__idleInterface, nullptr};
  LV2UI_Resize resize_{this, &TamblorUi::Resize};
  LV2_Feature resizeFeature_{LV2_UI__resize, &resize_};
  std::vector<std::string> uris_;
  LV2_URID_Map map_{this, &TamblorUi::MapUri};
  LV2_Feature mapFeature_{LV2_URID__map, &map_};
  float scaleFactor_ = 1.0f;
  LV2_Options_Option options_[2] = {};  // the scale factor, then the terminator
  LV2_Feature optionsFeature_{LV2_OPTIONS__options, options_};
  const LV2_Feature* features_[7] = {&parentFeature_, &touchFeature_, &idleFeature_, &resizeFeature_,
                                     nullptr,         nullptr,        nullptr};
};

class LilvUiHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display.get() == nullptr) GTEST_SKIP() << "no X server";
    ui = std::make_unique<TamblorUi>(world, display.MakeParent(0));
    // Hosts send every control port's value when the UI opens.
    for (std::uint32_t port = kFirstParameterPort; port < kEnabledPort; ++port)
      ui->PortEvent(port, plugin.controls[port]);
    ui->IdleFor(150ms);
  }

  void ExpectShownOnceItMatches(const Picture& expected) {
    ui->IdleUntil([&] { return display.Capture(ui->Widget()) == expected; });
    EXPECT_EQ(display.Capture(ui->Widget()), expected);
  }

  HostDisplay display;
  TamblorWorld world;
  TamblorPlugin plugin{world, 48000.0};
  std::unique_ptr<TamblorUi> ui;
};

TEST_F(LilvUiHost, ShowsTheHeadlessPictureAndMovesAKnobForAPortEvent) {
  ExpectShownOnceItMatches(PictureOfPorts(plugin.controls));
  plugin.Parameter(kMakeupGain) = 20.0f;
  ui->PortEvent(kFirstParameterPort + kMakeupGain, 20.0f);
  ExpectShownOnceItMatches(PictureOfPorts(plugin.controls));
}

// The DSP side's gain reduction reaches the UI as its output port's events
// (the UI binary has no access to the instance): the meter shows it.
TEST_F(LilvUiHost, TheMeterShowsTheGainReductionPortEvents) {
  plugin.controls[kGainReductionPort] = -32.5f;
  ui->PortEvent(kGainReductionPort, -32.5f);
  ExpectShownOnceItMatches(PictureOfPorts(plugin.controls));
}

TEST_F(LilvUiHost, ADragWritesThePortBetweenTouchBeginAndEnd) {
  // Makeup Gain starts at its minimum.
  const std::uint32_t port = kFirstParameterPort + kMakeupGain;
  const Point knob = CentreOf(kMakeupGain);
  display.MoveTo(knob);
  display.Button(Button1, true);
  ui->IdleFor(60ms);
  for (int step = 1; step <= 4; ++step) {
    display.MoveTo({knob.x, knob.y - 10 * step});
    ui->IdleFor(60ms);
  }
  display.Button(Button1, false);
  ui->IdleUntil([&] { return !ui->calls.empty() && ui->calls.back().kind == HostCall::TouchEnd; });

  ASSERT_GE(ui->calls.size(), 3u);
  EXPECT_EQ(ui->calls.front().kind, HostCall::TouchBegin);
  EXPECT_EQ(ui->calls.back().kind, HostCall::TouchEnd);
  // The press writes the value the knob holds; the first move already
  // writes the moved value, not the one before it.
  ASSERT_GE(ui->calls.size(), 4u);
  EXPECT_GT(ui->calls[2].value, ui->calls[1].value);
  float last = -1000.0f;
  for (std::size_t k = 0; k < ui->calls.size(); ++k) {
    const HostCall& call = ui->calls[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(call.port, port);
    if (k == 0 || k + 1 == ui->calls.size()) continue;
    EXPECT_EQ(call.kind, HostCall::Write);
    EXPECT_GE(call.value, last);  // dragging up raises the value
    last = call.value;
  }
  EXPECT_GT(last, -1000.0f);
}

// A host that gives ui:scaleFactor 2 in the UI's options: the host is asked
// for 2316 × 310 and the window shows the panel at 2×.
TEST(LilvUiHostScaled, TheScaleFactorOptionGivesTheTwiceSizedPanel) {
  HostDisplay display;
  if (display.get() == nullptr) GTEST_SKIP() << "no X server";
  TamblorWorld world;
  TamblorPlugin plugin{world, 48000.0};
  TamblorUi ui(world, display.MakeParent(0, nullptr, 0, 2400, 400), 2.0f);
  for (std::uint32_t port = kFirstParameterPort; port < kEnabledPort; ++port) ui.PortEvent(port, plugin.controls[port]);
  EXPECT_EQ(ui.resizes, (std::vector<std::vector<int>>{{2316, 310}}));
  EXPECT_EQ(display.Geometry(ui.Widget()), (std::vector<int>{0, 0, 2316, 310}));
  const Picture expected = PictureOfPorts(plugin.controls, 2.0);
  ui.IdleUntil([&] { return display.Capture(ui.Widget()) == expected; });
  EXPECT_TRUE(display.Capture(ui.Widget()) == expected);
}

}  // namespace
}  // namespace tamblor::lv2test
