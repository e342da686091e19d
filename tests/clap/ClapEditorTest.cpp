// The editor of the built Tamblor.clap through the gui extension, in an X11
// window of our own host whose main loop serves the plug-in's timer and
// descriptor, under an Xvfb server that tools/run-under-xvfb.sh starts for
// the suite; input is synthesized with XTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "tests/clap/ClapTestHost.h"
#include "tests/clap/GestureCheck.h"
#include "tests/editor/TamblorPanel.h"
#include "tests/x11/HostDisplay.h"

namespace tamblor::claptest {
namespace {

using namespace clap;
using panel::CentreOf;

constexpr int kTicksMs = 200;

class EditorThroughGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display_.get() == nullptr) GTEST_SKIP() << "no X server";
    // The host's window at the root's origin, so that root and editor coordinates agree.
    parent_ = display_.MakeParent(0);
  }
  void TearDown() override {
    instance_.reset();
    if (display_.get() != nullptr) XDestroyWindow(display_.get(), parent_);
  }

  const clap_plugin_gui_t& Gui() { return instance_->Get<clap_plugin_gui_t>(CLAP_EXT_GUI); }

  void Open() {
    instance_ = std::make_unique<ClapInstance>(host_);
    ASSERT_TRUE(Gui().create(instance_->plugin, CLAP_WINDOW_API_X11, false));
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent_;
    ASSERT_TRUE(Gui().set_parent(instance_->plugin, &window));
    ASSERT_TRUE(Gui().show(instance_->plugin));
    Run();
  }
  void Run() { host_.RunLoop(*instance_->plugin, kTicksMs); }

  std::vector<::Window> Children() { return display_.Children(parent_); }

  // The instance's current values, normalized as the effect's own parameters do.
  panel::Values Normalized() {
    Tamblor reference{nullptr};
    panel::Values values{};
    for (int i = 0; i < kTamblorParameterCount; ++i)
      values[std::size_t(i)] = reference.Parameter(i)->NormalizeValue(instance_->Value(clap_id(i)));
    return values;
  }

  x11test::HostDisplay display_;
  ::Window parent_ = 0;
  TestHost host_;
  std::unique_ptr<ClapInstance> instance_;
};

TEST_F(EditorThroughGui, OffersEmbeddedX11OnlyWithTheHostsTimer) {
  host_.offerTimersAndFds = false;
  {
    ClapInstance withoutTimers(host_);
    const auto& gui = withoutTimers.Get<clap_plugin_gui_t>(CLAP_EXT_GUI);
    EXPECT_FALSE(gui.is_api_supported(withoutTimers.plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui.create(withoutTimers.plugin, CLAP_WINDOW_API_X11, false));
  }
  host_.offerTimersAndFds = true;
  instance_ = std::make_unique<ClapInstance>(host_);
  EXPECT_TRUE(Gui().is_api_supported(instance_->plugin, CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(Gui().is_api_supported(instance_->plugin, CLAP_WINDOW_API_X11, true));
  EXPECT_FALSE(Gui().is_api_supported(instance_->plugin, CLAP_WINDOW_API_WIN32, false));
  const char* api = nullptr;
  bool floating = true;
  ASSERT_TRUE(Gui().get_preferred_api(instance_->plugin, &api, &floating));
  EXPECT_STREQ(api, "x11");
  EXPECT_FALSE(floating);
  std::uint32_t width = 0, height = 0;
  EXPECT_FALSE(Gui().get_size(instance_->plugin, &width, &height));  // not before create
}

TEST_F(EditorThroughGui, TheEmbeddedWindowShowsTheHeadlessPictureAndDestroyRemovesIt) {
  Open();
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(Gui().get_size(instance_->plugin, &width, &height));
  EXPECT_EQ(width, 1158u);
  EXPECT_EQ(height, 155u);
  EXPECT_FALSE(Gui().set_size(instance_->plugin, 800, 100));
  EXPECT_FALSE(Gui().can_resize(instance_->plugin));
  ASSERT_EQ(host_.timers.size(), 1u);
  EXPECT_EQ(host_.timers[0].periodMs, 40u);
  ASSERT_EQ(host_.fds.size(), 1u);
  const std::vector<::Window> children = Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(display_.Capture(children[0]), panel::ReferencePicture(Normalized()));

  Gui().destroy(instance_->plugin);
  XSync(display_.get(), False);
  EXPECT_TRUE(Children().empty());
  EXPECT_TRUE(host_.timers.empty());
  EXPECT_TRUE(host_.fds.empty());
}

// The host's sequence for a scaled screen: create, set_scale, get_size,
// set_parent. The window is 2316 × 310 and shows the headless picture at 2×;
// no factor before create, nor one that is no positive number.
TEST_F(EditorThroughGui, SetScaleOfTwoGivesTheTwiceSizedWindowAndItsPicture) {
  instance_ = std::make_unique<ClapInstance>(host_);
  EXPECT_FALSE(Gui().set_scale(instance_->plugin, 2.0));  // before create
  ASSERT_TRUE(Gui().create(instance_->plugin, CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(Gui().set_scale(instance_->plugin, std::nan("")));
  EXPECT_FALSE(Gui().set_scale(instance_->plugin, -1.0));
  EXPECT_TRUE(Gui().set_scale(instance_->plugin, 2.0));
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(Gui().get_size(instance_->plugin, &width, &height));
  EXPECT_EQ(width, 2316u);
  EXPECT_EQ(height, 310u);
  EXPECT_TRUE(Gui().set_size(instance_->plugin, 2316, 310));
  XResizeWindow(display_.get(), parent_, 2400, 400);
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_X11;
  window.x11 = parent_;
  ASSERT_TRUE(Gui().set_parent(instance_->plugin, &window));
  Run();
  const std::vector<::Window> children = Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(display_.Geometry(children[0]), (std::vector<int>{0, 0, 2316, 310}));
  const panel::Picture expected = panel::ReferencePicture(Normalized(), std::nullopt, 0.0, 2.0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (display_.Capture(children[0]) != expected && std::chrono::steady_clock::now() < deadline)
    host_.RunLoop(*instance_->plugin, 10);
  const panel::Picture shown = display_.Capture(children[0]);
  ASSERT_EQ(shown.size(), expected.size());
  int differences = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) differences += shown[i] != expected[i];
  EXPECT_EQ(differences, 0);
  EXPECT_TRUE(host_.resizeRequests.empty());  // the size was asked before the window opened

  // A factor while the window is open: the window takes the size and the host is asked for it.
  ASSERT_TRUE(Gui().set_scale(instance_->plugin, 1.5));
  EXPECT_EQ(host_.resizeRequests, (std::vector<std::vector<std::uint32_t>>{{1737, 233}}));
  EXPECT_EQ(display_.Geometry(children[0]), (std::vector<int>{0, 0, 1737, 233}));
}

// A knob drag reaches the host as a gesture: begin, values, end, for that
// parameter only, the last value being the parameter's.
TEST_F(EditorThroughGui, AKnobDragReachesTheHostAsGestureBeginValuesAndEnd) {
  Open();
  const double before = instance_->Value(kThreshold);
  const panel::Point knob = CentreOf(kThreshold);
  display_.MoveTo(knob);
  display_.Button(Button1, true);
  for (int step = 1; step <= 5; ++step) {
    display_.MoveTo(panel::Point{knob.x, knob.y + 4 * step});
    host_.RunLoop(*instance_->plugin, 10);
  }
  display_.Button(Button1, false);
  Run();
  EXPECT_GE(host_.flushRequests, 2);

  OutputEvents out;
  instance_->Flush(InputEvents(), &out);
  ExpectGesture(out, kThreshold, instance_->Value(kThreshold));
  EXPECT_LT(instance_->Value(kThreshold), before);
}

}  // namespace
}  // namespace tamblor::claptest
