// The editor of the built Tamblor.clap through the gui extension, in an X11
// window of our own host whose main loop serves the plug-in's timer and
// descriptor, under an Xvfb server that tools/run-under-xvfb.sh starts for
// the suite; input is synthesized with XTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "tests/clap/ClapTestHost.h"
#include "tests/clap/GestureCheck.h"
#include "tests/editor/TamblorPanel.h"
#include "tests/support/CallCounters.h"
#include "tests/support/ProcessThreads.h"
#include "tests/x11/HostDisplay.h"

namespace tamblor::claptest {
namespace {

using namespace clap;
using panel::CentreOf;

constexpr int kTicksMs = 200;
static_assert(kGainReductionId == kTamblorParameterCount);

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

  // What `window` shows once it shows `expected`, or after ten seconds of
  // the host's loop: painting waits for the loop's turns.
  panel::Picture ShownOnceItMatches(::Window window, const panel::Picture& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (display_.Capture(window) != expected && std::chrono::steady_clock::now() < deadline)
      host_.RunLoop(*instance_->plugin, 10);
    return display_.Capture(window);
  }

  // Five steps down from the knob's centre, each served by the host's loop
  // and followed by `afterStep`.
  template <class AfterStep>
  void DragDown(int param, AfterStep&& afterStep) {
    const panel::Point knob = CentreOf(param);
    display_.MoveTo(knob);
    display_.Button(Button1, true);
    for (int step = 1; step <= 5; ++step) {
      display_.MoveTo(panel::Point{knob.x, knob.y + 4 * step});
      host_.RunLoop(*instance_->plugin, 10);
      afterStep();
    }
    display_.Button(Button1, false);
    Run();
  }

  // Serves the host's loop, handing each turn's events to `turn`, until the
  // plug-in has sent a gesture's end into `out` (or ten seconds pass): the
  // editor sees the pointer's motion only when the X server and the loop get
  // to it, which on a loaded machine takes longer than any fixed wait.
  template <class Turn>
  void ServeUntilTheGestureEnds(OutputEvents& out, Turn&& turn) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto ended = [&] {
      return std::any_of(out.events.begin(), out.events.end(),
                         [](const OutputEvents::Event& event) { return event.type == CLAP_EVENT_PARAM_GESTURE_END; });
    };
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
      host_.RunLoop(*instance_->plugin, 10);
      turn();
    }
  }
  void FlushUntilTheGestureEnds(OutputEvents& out) {
    ServeUntilTheGestureEnds(out, [&] { instance_->Flush(InputEvents(), &out); });
  }

  void DragDownAndExpectTheGesture(int param) {
    const double before = instance_->Value(clap_id(param));
    const int flushRequests = host_.flushRequests;
    DragDown(param, [] {});

    OutputEvents out;
    FlushUntilTheGestureEnds(out);
    EXPECT_GE(host_.flushRequests - flushRequests, 2);
    ExpectGesture(out, clap_id(param), instance_->Value(clap_id(param)));
    EXPECT_LT(instance_->Value(clap_id(param)), before);
  }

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

// Some hosts ask once, of an instance whose host offers no timer, and never
// offer the editor again: x11 is offered whatever the host supports.
TEST_F(EditorThroughGui, OffersEmbeddedX11WhateverTheHostSupports) {
  host_.offerTimersAndFds = false;
  {
    ClapInstance withoutTimers(host_);
    const auto& gui = withoutTimers.Get<clap_plugin_gui_t>(CLAP_EXT_GUI);
    EXPECT_TRUE(gui.is_api_supported(withoutTimers.plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(gui.create(withoutTimers.plugin, CLAP_WINDOW_API_X11, false));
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
  const panel::Picture expected = panel::ReferencePicture(Normalized());
  EXPECT_EQ(ShownOnceItMatches(children[0], expected), expected);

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
  const panel::Picture shown = ShownOnceItMatches(children[0], expected);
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
  DragDownAndExpectTheGesture(kThreshold);
}

// A host without timer and descriptor support: the editor's own thread
// watches the connection and keeps the tick, and the host's main-thread
// callback serves them. The window paints, a drag reaches the host, and
// destroy ends the thread.
TEST_F(EditorThroughGui, WithoutTheHostsTimersTheEditorRunsItsOwnLoop) {
  host_.offerTimersAndFds = false;
  Open();
  EXPECT_TRUE(host_.timers.empty());
  EXPECT_TRUE(host_.fds.empty());
  EXPECT_EQ(threads::ThreadsNamed("editor-loop").size(), 1u);
  const std::vector<::Window> children = Children();
  ASSERT_EQ(children.size(), 1u);
  const panel::Picture expected = panel::ReferencePicture(Normalized());
  EXPECT_EQ(ShownOnceItMatches(children[0], expected), expected);

  DragDownAndExpectTheGesture(kThreshold);

  Gui().destroy(instance_->plugin);
  XSync(display_.get(), False);
  EXPECT_TRUE(Children().empty());
  EXPECT_TRUE(threads::ThreadsNamed("editor-loop").empty());
}

// A host that answers the loop's request at once, on the loop's thread: the
// editor is not served there (a drag meanwhile reaches neither the plug-in
// nor the host), and serves again once the host answers on its main thread.
TEST_F(EditorThroughGui, AHostCallingBackOnTheLoopsThreadDoesNotServeTheEditorThere) {
  host_.offerTimersAndFds = false;
  Open();
  const double before = instance_->Value(kThreshold);
  const int flushRequests = host_.flushRequests;
  host_.answerCallbacksAtOnceFor = instance_->plugin;
  DragDown(kThreshold, [] {});
  EXPECT_EQ(instance_->Value(kThreshold), before);
  EXPECT_EQ(host_.flushRequests, flushRequests);

  // The drag's events, served late, and then a drag of its own (on another
  // knob: a press within 400 ms on the same spot would be a double-click).
  host_.answerCallbacksAtOnceFor = nullptr;
  OutputEvents late;
  FlushUntilTheGestureEnds(late);
  ExpectGesture(late, kThreshold, instance_->Value(kThreshold));
  DragDownAndExpectTheGesture(kSlope);
}

// The audio thread sends the edits that wait, allocating nothing and
// starting no thread, while the editor's own loop runs beside it.
TEST_F(EditorThroughGui, ProcessSendsTheWaitingEditsWithoutAllocating) {
  host_.offerTimersAndFds = false;
  Open();
  instance_->Start();
  MonoBlock<float> block(std::vector<float>(256, 0.25f));
  OutputEvents out;
  out.events.reserve(64);
  auto countedBlock = [&] {
    const counters::Counted counted = counters::CountedCallsOf([&] { block.Run(*instance_->plugin, nullptr, &out); });
    EXPECT_EQ(counted.allocations, 0);
    EXPECT_EQ(counted.threadsStarted, 0);
  };
  DragDown(kThreshold, countedBlock);
  ServeUntilTheGestureEnds(out, countedBlock);
  ExpectGesture(out, kThreshold, instance_->Value(kThreshold));
}

// A drag far longer than the plug-in's edit queue, its motions arriving in
// bursts between the host's turns. A host that follows the rules flushes an
// inactive plug-in when asked to and processes an active one all the time;
// either way it must hear the drag end at the value the plug-in has.
TEST_F(EditorThroughGui, ALongDragEndsAtItsLastValueAtTheHostAndInThePlugIn) {
  constexpr int kSteps = 3000, kBurst = 1000;
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    Open();
    if (active) instance_->Start();
    OutputEvents out;
    int flushesSeen = host_.flushRequests;
    auto hostTurn = [&] {
      host_.RunLoop(*instance_->plugin, 20);
      if (active) {
        instance_->Process(std::vector<float>(64, 0.0f), nullptr, &out);
      } else if (host_.flushRequests != flushesSeen) {
        flushesSeen = host_.flushRequests;
        instance_->Flush(InputEvents(), &out);
      }
    };
    const double before = instance_->Value(kThreshold);
    const panel::Point knob = CentreOf(kThreshold);
    display_.MoveTo(knob);
    display_.Button(Button1, true);
    hostTurn();
    for (int step = 1; step <= kSteps; ++step) {
      // Up and down by 3 pixels, drifting down by one every 20 steps.
      display_.MoveTo(panel::Point{knob.x, knob.y + step / 20 + (step % 2) * 3});
      if (step % kBurst == 0) hostTurn();
    }
    display_.Button(Button1, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const OutputEvents::Event end{CLAP_EVENT_PARAM_GESTURE_END, kThreshold, 0.0};
    while (std::find(out.events.begin(), out.events.end(), end) == out.events.end() &&
           std::chrono::steady_clock::now() < deadline)
      hostTurn();

    ExpectGesture(out, kThreshold, instance_->Value(kThreshold));
    EXPECT_LT(instance_->Value(kThreshold), before);
    instance_.reset();
  }
}

}  // namespace
}  // namespace tamblor::claptest
