// The editor of the built module as a Linux host shows it: the module loaded
// with dlopen, an instance and its view reached through the binary interface
// alone, the view attached to a top-level X window of this host with a run
// loop of its own, and driven with input synthesized by XTest. The tests need
// an X server (the test script starts Xvfb); without one they are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/editor/TamblorPanel.h"
#include "tests/support/BuiltModule.h"
#include "tests/support/ReductionSignal.h"
#include "tests/x11/HostDisplay.h"
#include "tests/x11/PollRunLoop.h"
#include "vst3/abi/ContextMenu.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor::x11test {
namespace {

using namespace tamblor::panel;
using vst3::kResultFalse;
using vst3::kResultTrue;

// Records the host menus the plug-in asks for.
class MenuHost : public vst3::host::HostObject<vst3::IComponentHandler3> {
 public:
  vst3::IContextMenu* VST3_CALLCONV createContextMenu(vst3::IPlugView*, const vst3::ParamID* id) override {
    requests.push_back(id != nullptr ? std::int64_t(*id) : -1);
    return nullptr;
  }
  std::vector<std::int64_t> requests;
};

// The component handler of the instance, which also offers the host's menus.
class EditorHandler : public vst3::host::ComponentHandler {
 public:
  vst3::tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override {
    if (obj != nullptr && vst3::uidEquals(iid, vst3::IComponentHandler3::iid)) {
      menus.addRef();
      *obj = static_cast<vst3::IComponentHandler3*>(&menus);
      return vst3::kResultOk;
    }
    return ComponentHandler::queryInterface(iid, obj);
  }
  MenuHost menus;
};

// The pixels of an area of a picture, row by row.
Picture AreaOf(const Picture& picture, int left, int top, int right, int bottom) {
  Picture area;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) area.push_back(picture[At(x, y)]);
  return area;
}

// An instance of the built module with its view, attached to a window of
// the host, and its run loop.
class EditorInX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display.get() == nullptr) GTEST_SKIP() << "no X server (DISPLAY is not set or cannot be opened)";
    instance.StartAsHostDoes(vst3::kSample32, 512);
    ASSERT_EQ(instance.controller->setComponentHandler(&handler), vst3::kResultOk);
    parent = display.MakeParent(0);
    view = OpenView(instance, frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
    ASSERT_TRUE(ShowsItsWindow());
  }
  void TearDown() override {
    if (view != nullptr) {
      view->removed();
      view->setFrame(nullptr);
      view->release();
    }
  }

  // Handles the events that the test's input has made for the editor. Every
  // input call syncs the test's connection; the server answers the sync
  // below only after it has flushed the output of the round before, so
  // those events are then in the editor's connection.
  void HandleSentEvents() {
    XSync(display.get(), False);
    loop.RunPendingEvents();
  }
  // The events sent so far handled, then two ticks of the editor's timer.
  void Settle() {
    HandleSentEvents();
    EXPECT_TRUE(loop.RunTicks(2)) << "the editor's timer does not run";
  }

  // Once the view is attached: its window appears in the parent, then it
  // settles; whether it appeared.
  bool ShowsItsWindow() {
    if (!loop.RunUntil([&] { return Editor() != 0; })) return false;
    editor = Editor();
    Settle();
    return true;
  }

  static void* WindowHandle(::Window window) { return reinterpret_cast<void*>(std::uintptr_t(window)); }

  static vst3::IPlugView* OpenView(vst3::host::ModuleInstance& of, RunLoopFrame& withFrame) {
    vst3::IPlugView* opened = of.controller->createView(vst3::kEditorViewType);
    if (opened != nullptr) opened->setFrame(&withFrame);
    return opened;
  }

  ::Window Editor() {
    const std::vector<::Window> children = display.Children(parent);
    return children.size() == 1 ? children.front() : 0;
  }

  double Normalized(int param) { return instance.controller->getParamNormalized(vst3::ParamID(param)); }
  double Plain(int param) {
    return instance.controller->normalizedParamToPlain(vst3::ParamID(param), Normalized(param));
  }
  Values AllNormalized() {
    Values values{};
    for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = Normalized(i);
    return values;
  }

  // Host automation: a block without audio that carries one value.
  void Automate(int param, double normalized) {
    vst3::host::ParameterChanges changes;
    changes.add(vst3::ParamID(param), 0, normalized);
    vst3::ProcessData flush{vst3::kRealtime, vst3::kSample32, 0,       0,       0,       nullptr,
                            nullptr,         &changes,        nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(instance.processor->process(flush), vst3::kResultOk);
  }
  void Wheel(Point at, int notches) {
    display.MoveTo(at);
    for (int i = 0; i < std::abs(notches); ++i) {
      display.Button(notches > 0 ? Button4 : Button5, true);
      display.Button(notches > 0 ? Button4 : Button5, false);
    }
    Settle();
  }
  void Click(Point at) {
    display.Click(at);
    Settle();
    lastClick = PollRunLoop::Clock::now();
  }
  // A press at the place of the last click is a new click, not the second
  // of a double-click, once the editor's double-click time has passed.
  void WaitOutTheDoubleClickTime() {
    constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);
    loop.RunUntil([&] { return PollRunLoop::Clock::now() > lastClick + kDoubleClickTime; });
  }
  bool ShowsSoon(const Picture& expected) {
    return loop.RunUntil([&] { return display.Capture(editor) == expected; });
  }
  Picture ValueBoxOf(int param) {
    return AreaOf(display.Capture(editor), KnobLeft(param), kTextTop, KnobLeft(param) + kKnobWidth + 1,
                  kTextBottom + 1);
  }

  HostDisplay display;
  PollRunLoop loop;
  RunLoopFrame frame{&loop};
  EditorHandler handler;  // outlives the instance that holds it
  built::TamblorInstance instance;
  ::Window parent = 0;
  vst3::IPlugView* view = nullptr;
  ::Window editor = 0;
  PollRunLoop::Clock::time_point lastClick;
};

TEST_F(EditorInX11, TheViewOpensAnEmbeddedChildOfTheHostsWindowAndRemovedTakesItAway) {
  EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeHWND), kResultFalse);
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultTrue);
  EXPECT_EQ((std::vector<int>{size.left, size.top, size.right, size.bottom}), (std::vector<int>{0, 0, 1158, 155}));
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(display.Geometry(editor), (std::vector<int>{0, 0, 1158, 155}));
  EXPECT_EQ(display.EmbedInfo(editor), (std::vector<long>{0, 1}));  // version 0, mapped
  EXPECT_EQ(loop.EventHandlerCount(), 1u);
  EXPECT_EQ(loop.TimerIntervals(), (std::vector<std::uint64_t>{40}));

  EXPECT_EQ(view->removed(), kResultTrue);
  XSync(display.get(), False);
  EXPECT_TRUE(display.Children(parent).empty());
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_EQ(view->removed(), kResultTrue);  // once more: nothing to close

  ASSERT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(display.Children(parent).size(), 1u);
  EXPECT_EQ(loop.EventHandlerCount(), 1u);
}

// Without a run loop, on an unknown platform type and on a parent whose
// visual the editor cannot paint, attached creates nothing and says so.
TEST_F(EditorInX11, AttachedRefusesWhatItCannotShowAndCreatesNothing) {
  ASSERT_EQ(view->removed(), kResultTrue);
  RunLoopFrame withoutLoop{nullptr};
  ASSERT_EQ(view->setFrame(&withoutLoop), kResultTrue);
  EXPECT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultFalse);
  ASSERT_EQ(view->setFrame(&frame), kResultTrue);
  EXPECT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(view->attached(WindowHandle(0x7FFFFFF), vst3::kPlatformTypeX11EmbedWindowID), kResultFalse);
  XVisualInfo wanted{};
  wanted.c_class = DirectColor;
  int count = 0;
  if (XVisualInfo* direct = XGetVisualInfo(display.get(), VisualClassMask, &wanted, &count)) {
    const ::Window directParent = display.MakeParent(300, direct->visual, direct->depth);
    XFree(direct);
    EXPECT_EQ(view->attached(WindowHandle(directParent), vst3::kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_TRUE(display.Children(directParent).empty());
  }
  EXPECT_TRUE(display.Children(parent).empty());
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_EQ(withoutLoop.extraReferences(), 0u);
}

// Closed, the editor takes no values (automation then costs the audio
// thread nothing there); attached again, it shows the ones automated meanwhile.
TEST_F(EditorInX11, TheWindowShowsTheHeadlessPictureOfTheCurrentValuesAlsoAfterReattaching) {
  EXPECT_EQ(display.Capture(editor), ReferencePicture(AllNormalized()));
  Wheel(CentreOf(kThreshold), -12);
  Wheel(CentreOf(kSoftness), -7);
  Wheel(CentreOf(kColor), 4);
  EXPECT_EQ(display.Capture(editor),
            ReferencePicture(AllNormalized(), CentreOf(kColor)));  // pointed at, with its value

  ASSERT_EQ(view->removed(), kResultTrue);
  Automate(kMakeupGain, 0.8);
  Automate(kRelease, 0.3);
  ASSERT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  ASSERT_TRUE(ShowsItsWindow());
  EXPECT_EQ(display.Capture(editor), ReferencePicture(AllNormalized()));
}

// Softness, Color, Quality and Dry/Wet show their value while the pointer is
// over them, as the headless surface paints it, and not once it has gone on
// to the panel or out of the window; a drag keeps it until the release.
TEST_F(EditorInX11, TheKnobsWithoutTextShowTheirValueWhileThePointerIsOverThemOrDragsThem) {
  const Picture resting = ReferencePicture(AllNormalized());
  for (const int param : kPointedTextKnobs) {
    SCOPED_TRACE(param);
    display.MoveTo(CentreOf(param));
    EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), CentreOf(param))));
  }
  display.MoveTo(kGapBetweenKnobs);
  EXPECT_TRUE(ShowsSoon(resting));
  const Point quality = TextOf(kQuality);
  display.MoveTo(quality);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), quality)));
  display.MoveTo(Point{quality.x, kTamblorEditorHeight + 20});  // into the host's window below the editor
  EXPECT_TRUE(ShowsSoon(resting));

  const Point color = CentreOf(kColor);
  display.MoveTo(color);
  display.Button(Button1, true);
  display.MoveTo(Point{color.x, color.y + 20});
  display.MoveTo(Point{color.x, 600});
  ASSERT_TRUE(loop.RunUntil([&] { return Normalized(kColor) < 0.5; }));
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), color)));
  display.Button(Button1, false);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized())));
}

TEST_F(EditorInX11, AClickOnTheValueOfAKnobWithoutTextOpensTheEntryBox) {
  const Point softness = TextOf(kSoftness);
  display.MoveTo(softness);
  ASSERT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), softness)));
  const Picture shown = ValueBoxOf(kSoftness);
  Click(softness);
  EXPECT_NE(ValueBoxOf(kSoftness), shown);  // the box with the selected value
  display.Type("-3.5");
  display.Key(XK_Return);
  EXPECT_TRUE(loop.RunUntil([&] { return std::abs(Plain(kSoftness) + 3.5) < 1e-9; }));
}

// The release comes outside the window, where only the grab brings it.
TEST_F(EditorInX11, ADragGivesBeginPerformsAndEndForItsParameterOnly) {
  const double before = Normalized(kThreshold);
  const Point knob = CentreOf(kThreshold);
  display.MoveTo(knob);
  display.Button(Button1, true);
  for (int step = 1; step <= 5; ++step) {
    display.MoveTo(Point{knob.x, knob.y + 4 * step});
    HandleSentEvents();
  }
  display.MoveTo(Point{knob.x, 600});
  display.Button(Button1, false);
  Settle();

  const auto& edits = handler.edits;
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front().call, "begin");
  EXPECT_EQ(edits.back().call, "end");
  for (std::size_t i = 0; i < edits.size(); ++i) {
    EXPECT_EQ(edits[i].id, vst3::ParamID(kThreshold)) << i;
    if (i > 0 && i + 1 < edits.size()) {
      EXPECT_EQ(edits[i].call, "perform") << i;
    }
  }
  EXPECT_LT(Normalized(kThreshold), before);
  EXPECT_DOUBLE_EQ(edits[edits.size() - 2].value, Normalized(kThreshold));

  const Values values = AllNormalized();  // the middle button does not drag
  display.MoveTo(knob);
  display.Button(Button2, true);
  display.MoveTo(Point{knob.x, knob.y + 40});
  display.Button(Button2, false);
  Settle();
  EXPECT_EQ(AllNormalized(), values);
}

TEST_F(EditorInX11, WheelDoubleClickAndRightClickActOnTheKnobUnderThePointer) {
  Automate(kSoftness, 0.5);  // no tick has shown it yet: the notch starts from it
  Wheel(CentreOf(kSoftness), -1);
  EXPECT_NEAR(Normalized(kSoftness), 0.49, 1e-9);
  const Values values = AllNormalized();
  Wheel(kGapBetweenKnobs, 1);
  EXPECT_EQ(AllNormalized(), values);

  Wheel(CentreOf(kDryWet), -3);
  ASSERT_LT(Plain(kDryWet), 1.0);
  display.Click(CentreOf(kDryWet));
  display.Click(CentreOf(kDryWet));
  Settle();
  EXPECT_EQ(Plain(kDryWet), 1.0);

  Click(CentreOf(kSlope));  // far apart in time from the next press at another place: no double-click
  display.Click(CentreOf(kAttack), Button3);
  Settle();
  EXPECT_EQ(handler.menus.requests, (std::vector<std::int64_t>{kAttack}));
}

TEST_F(EditorInX11, TypedValuesCommitWithEnterAtTheNextTickAndEscapeCancels) {
  const Picture textBefore = ValueBoxOf(kPower);
  Click(TextOf(kPower));
  EXPECT_NE(ValueBoxOf(kPower), textBefore);  // the box with the selected value
  display.Type("2x5 .5");                     // letters and spaces are dropped for a continuous parameter
  HandleSentEvents();
  const Picture typed = ValueBoxOf(kPower);
  display.Key(XK_Escape);
  Settle();
  EXPECT_EQ(ValueBoxOf(kPower), textBefore);

  WaitOutTheDoubleClickTime();
  Click(TextOf(kPower));
  display.Type("25.5");
  HandleSentEvents();
  EXPECT_EQ(ValueBoxOf(kPower), typed);
  const double before = Normalized(kPower);
  display.Key(XK_Return);
  HandleSentEvents();  // taken, but no tick has run yet
  EXPECT_EQ(Normalized(kPower), before);
  Settle();
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);
  EXPECT_EQ(display.Capture(editor), ReferencePicture(AllNormalized()));

  WaitOutTheDoubleClickTime();
  Click(TextOf(kPower));
  display.Type("12345678");  // the eighth character is refused
  HandleSentEvents();
  const Picture sevenDigits = ValueBoxOf(kPower);
  display.Key(XK_BackSpace);
  display.Type("8");
  HandleSentEvents();
  EXPECT_NE(ValueBoxOf(kPower), sevenDigits);
  display.Key(XK_Escape);
  Settle();
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);
}

TEST_F(EditorInX11, AClickElsewhereInTheEditorCancelsTheEntryAndFocusTakenByTheHostCommitsIt) {
  const double release = Plain(kRelease);
  Click(TextOf(kRelease));
  display.Type("9");
  Click(kGapBetweenKnobs);
  EXPECT_EQ(Plain(kRelease), release);

  Click(TextOf(kRelease));
  display.Type("9");
  HandleSentEvents();
  XSetInputFocus(display.get(), parent, RevertToParent, CurrentTime);
  XSync(display.get(), False);
  Settle();
  EXPECT_NEAR(Plain(kRelease), 9.0, 1e-9);
}

// The host's window goes away with the editor and an open entry in it,
// before the view is removed: nothing of either is left behind.
TEST_F(EditorInX11, AnEntryStillOpenEndsWithAParentThatIsDestroyedBeforeRemoved) {
  Click(TextOf(kAttack));
  const double attack = Normalized(kAttack);
  XDestroyWindow(display.get(), parent);
  XSync(display.get(), False);
  Settle();
  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(Normalized(kAttack), attack);

  parent = display.MakeParent(0);
  ASSERT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  ASSERT_TRUE(ShowsItsWindow());
  Click(TextOf(kAttack));
  display.Type("7");
  display.Key(XK_Return);
  Settle();
  EXPECT_NEAR(Plain(kAttack), 7.0, 1e-9);
}

// A host that forwards keys through the view reaches the same box; keys the
// editor does not take are the host's, whichever way they come.
TEST_F(EditorInX11, KeysFromTheHostFeedTheSameBoxAndOtherKeysStayWithTheHost) {
  constexpr std::int16_t kKeyReturn = 4;
  display.MoveTo(kGapBetweenKnobs);
  display.Key(XK_a);
  Settle();
  EXPECT_EQ(display.KeysAt(parent), (std::vector<KeySym>{XK_a}));
  EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);

  Click(TextOf(kAttack));
  for (const char16_t c : std::u16string(u"12x")) EXPECT_EQ(view->onKeyDown(c, 0, 0), kResultTrue);
  EXPECT_EQ(view->onKeyDown(0, kKeyReturn, 0), kResultTrue);
  Settle();
  EXPECT_NEAR(Plain(kAttack), 12.0, 1e-9);
}

// Each instance has its window; a second view of one instance takes over
// its one window, and the first view no longer drives it.
TEST_F(EditorInX11, TwoInstancesShowTwoWindowsAndASecondViewTakesTheWindowOver) {
  built::TamblorInstance other;
  other.StartAsHostDoes(vst3::kSample32, 512);
  const ::Window otherParent = display.MakeParent(300);
  vst3::IPlugView* otherView = OpenView(other, frame);
  ASSERT_NE(otherView, nullptr);
  ASSERT_EQ(otherView->attached(WindowHandle(otherParent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  Settle();
  ASSERT_EQ(display.Children(otherParent).size(), 1u);
  EXPECT_EQ(display.Children(parent).size(), 1u);
  EXPECT_EQ(loop.EventHandlerCount(), 2u);
  EXPECT_EQ(display.Capture(display.Children(otherParent).front()), display.Capture(editor));
  EXPECT_EQ(otherView->removed(), kResultTrue);
  otherView->setFrame(nullptr);
  otherView->release();

  vst3::IPlugView* second = OpenView(instance, frame);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->attached(WindowHandle(otherParent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  XSync(display.get(), False);
  EXPECT_TRUE(display.Children(parent).empty());
  ASSERT_EQ(display.Children(otherParent).size(), 1u);
  EXPECT_EQ(loop.EventHandlerCount(), 1u);
  EXPECT_EQ(loop.TimerCount(), 1u);
  EXPECT_EQ(view->removed(), kResultTrue);  // not the view that shows the window
  EXPECT_EQ(display.Children(otherParent).size(), 1u);
  EXPECT_EQ(second->removed(), kResultTrue);
  XSync(display.get(), False);
  EXPECT_TRUE(display.Children(otherParent).empty());
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  second->setFrame(nullptr);
  second->release();
}

// The blocks of a sine whose power lies 20 dB under the threshold (Slope 2,
// Max reduction -60 dB) reach the open window at its ticks: the meter's lamps
// light a third of the row, which holds the first 624 columns from x = 422.
TEST_F(EditorInX11, TheMeterShowsTheReductionOfTheBlocksProcessed) {
  constexpr int kBlock = 512, kRate = 48000, kLampsLeft = 422, kLampsWidth = 624, kLampRow = 18;
  vst3::host::MonoBlocks blocks(vst3::kSample32);
  vst3::host::ParameterChanges threshold;
  threshold.add(vst3::ParamID(kThreshold), 0, signals::kReductionThresholdNormalized);
  for (int block = 0; block < kRate / kBlock; ++block) {
    const std::vector<float> sine = signals::SineUnderThreshold<float>(std::size_t(block * kBlock), kBlock, kRate);
    std::copy(sine.begin(), sine.end(), blocks.input32.begin());
    ASSERT_EQ(blocks.Process(*instance.processor, kBlock, block == 0 ? &threshold : nullptr), vst3::kResultOk);
  }
  auto litEnd = [&] {
    const Picture shown = display.Capture(editor);
    int end = kLampsLeft;
    for (int x = kLampsLeft; x < kLampsLeft + kLampsWidth; ++x)
      if (shown[At(x, kLampRow)] == 0xFFC766u) end = x + 1;
    return end;
  };
  loop.RunUntil([&] { return litEnd() != kLampsLeft; });
  EXPECT_NEAR(litEnd(), kLampsLeft + kLampsWidth / 3, 4);
}

// Without a factor from the host, the X server's Xft.dpi decides the size
// the view asks for: 96 dpi is 1, the others the nearest supported factor.
TEST_F(EditorInX11, WithoutAHostFactorTheDisplaysDpiDecidesTheSize) {
  struct Case {
    const char* resources;
    int width, height;
  };
  for (const Case c : {Case{"", 1158, 155},
                       {"Xft.dpi:\t96\n", 1158, 155},
                       {"Xft.dpi:\t120\n", 1448, 194},
                       {"Xft.dpi:\t144\n", 1737, 233},
                       {"Xft.antialias:\t1\nXft.dpi:\t192\n", 2316, 310},
                       {"Xft.dpi:\t288\n", 2316, 310},
                       {"Xft.dpi:\tlarge\n", 1158, 155}}) {
    SCOPED_TRACE(c.resources);
    display.SetResources(c.resources);
    built::TamblorInstance other;
    vst3::IPlugView* otherView = other.controller->createView(vst3::kEditorViewType);
    ASSERT_NE(otherView, nullptr);
    vst3::ViewRect size{};
    ASSERT_EQ(otherView->getSize(&size), kResultTrue);
    EXPECT_EQ((std::vector<int>{size.right - size.left, size.bottom - size.top}),
              (std::vector<int>{c.width, c.height}));
    otherView->release();
  }
  display.SetResources("");
}

// The host's factor through the view's content scale support: the view
// answers kResultTrue and asks the frame for the new size, the window takes
// it in place (the run loop keeps the same connection) and shows the
// headless picture at that factor; back at 1, the picture of before.
TEST_F(EditorInX11, TheHostsScaleFactorResizesTheWindowAndAsksTheFrameForTheSize) {
  void* object = nullptr;
  ASSERT_EQ(view->queryInterface(vst3::IPlugViewContentScaleSupport::iid.bytes, &object), vst3::kResultOk);
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(object);
  const Picture atOne = display.Capture(editor);
  XResizeWindow(display.get(), parent, 2400, 400);
  struct Case {
    float factor;
    bool taken;  // a factor that is no positive number is refused, the size stays
    int width, height;
  };
  for (const Case c : {Case{2.0f, true, 2316, 310},
                       {1.4f, true, 1737, 233},
                       {std::nanf(""), false, 1737, 233},
                       {0.0f, false, 1737, 233},
                       {1.0f, true, 1158, 155}}) {
    SCOPED_TRACE(c.factor);
    frame.resizes.clear();
    EXPECT_EQ(scaling->setContentScaleFactor(c.factor), c.taken ? kResultTrue : kResultFalse);
    EXPECT_EQ(frame.resizes,
              (c.taken ? std::vector<std::vector<int>>{{c.width, c.height}} : std::vector<std::vector<int>>{}));
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ((std::vector<int>{size.right, size.bottom}), (std::vector<int>{c.width, c.height}));
    EXPECT_EQ(display.Geometry(editor), (std::vector<int>{0, 0, c.width, c.height}));
    EXPECT_EQ(display.Children(parent), (std::vector<::Window>{editor}));
    EXPECT_EQ(loop.EventHandlerCount(), 1u);
  }
  EXPECT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), std::nullopt, 0.0, 2.0)));
  Wheel(Point{2 * CentreOf(kSoftness).x, 2 * CentreOf(kSoftness).y}, -5);  // the run loop still serves the window
  EXPECT_TRUE(ShowsSoon(
      ReferencePicture(AllNormalized(), Point{2 * CentreOf(kSoftness).x, 2 * CentreOf(kSoftness).y}, 0.0, 2.0)));
  Wheel(Point{2 * CentreOf(kSoftness).x, 2 * CentreOf(kSoftness).y}, 5);
  EXPECT_EQ(scaling->setContentScaleFactor(1.0f), kResultTrue);
  display.MoveTo(Point{600, 300});  // off the editor
  EXPECT_TRUE(ShowsSoon(atOne));
  scaling->release();
}

// On a display of 192 dpi: the window is 2316 × 310 and shows the panel as
// the headless surface paints it at 2×, and the pointer's gestures take
// twice the pixels for the same turn.
class EditorInX11AtTwice : public EditorInX11 {
 protected:
  void SetUp() override {
    display.SetResources("Xft.dpi:\t192\n");
    EditorInX11::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    XResizeWindow(display.get(), parent, 2400, 400);  // as a host fits its frame to the view's size
    XSync(display.get(), False);
    Settle();
  }
  void TearDown() override {
    EditorInX11::TearDown();
    if (display.get() != nullptr) display.SetResources("");
  }
  static Point Twice(Point p) { return {2 * p.x, 2 * p.y}; }
};

TEST_F(EditorInX11AtTwice, TheWindowIs2316By310AndShowsTheHeadlessPictureAtTwice) {
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultTrue);
  EXPECT_EQ((std::vector<int>{size.left, size.top, size.right, size.bottom}), (std::vector<int>{0, 0, 2316, 310}));
  EXPECT_EQ(display.Geometry(editor), (std::vector<int>{0, 0, 2316, 310}));
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), std::nullopt, 0.0, 2.0)));
  const Point color = Twice(CentreOf(kColor));
  display.MoveTo(color);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), color, 0.0, 2.0)));
  Wheel(color, 3);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), color, 0.0, 2.0)));
}

TEST_F(EditorInX11AtTwice, ADragOfTwiceThePixelsTurnsAKnobAsADragAtOneDoes) {
  const Values before = AllNormalized();
  const double expected = ValueAfterDragAtOne(before, kThreshold, 40);  // the same drag at 1
  const Point knob = CentreOf(kThreshold);
  ASSERT_LT(expected, before[kThreshold]);

  const Point start = Twice(knob);
  display.MoveTo(start);
  display.Button(Button1, true);
  for (int step = 1; step <= 4; ++step) {
    display.MoveTo(Point{start.x, start.y + 20 * step});
    HandleSentEvents();
  }
  display.Button(Button1, false);
  ASSERT_TRUE(loop.RunUntil([&] { return !handler.edits.empty() && handler.edits.back().call == "end"; }));
  EXPECT_DOUBLE_EQ(Normalized(kThreshold), expected);
  EXPECT_TRUE(ShowsSoon(ReferencePicture(AllNormalized(), start, 0.0, 2.0)));
}

}  // namespace
}  // namespace tamblor::x11test
