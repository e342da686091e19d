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

using namespace std::chrono_literals;
using namespace tamblor::panel;
using vst3::kResultFalse;
using vst3::kResultTrue;

// Two ticks of the editor's 40 ms timer, and some.
constexpr auto kTicks = 150ms;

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
    loop.Run(kTicks);
    editor = Editor();
    ASSERT_NE(editor, 0u);
  }
  void TearDown() override {
    if (view != nullptr) {
      view->removed();
      view->setFrame(nullptr);
      view->release();
    }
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
    loop.Run(kTicks);
  }
  void Click(Point at) {
    display.Click(at);
    loop.Run(kTicks);
  }
  // Runs the loop until the condition holds, for at most two seconds.
  template <class Condition>
  bool RunUntil(Condition holds) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!holds()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.Run(10ms);
    }
    return true;
  }
  bool ShowsSoon(const Picture& expected) {
    return RunUntil([&] { return display.Capture(editor) == expected; });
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
  loop.Run(kTicks);
  editor = Editor();
  ASSERT_NE(editor, 0u);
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
  ASSERT_TRUE(RunUntil([&] { return Normalized(kColor) < 0.5; }));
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
  EXPECT_TRUE(RunUntil([&] { return std::abs(Plain(kSoftness) + 3.5) < 1e-9; }));
}

// The release comes outside the window, where only the grab brings it.
TEST_F(EditorInX11, ADragGivesBeginPerformsAndEndForItsParameterOnly) {
  const double before = Normalized(kThreshold);
  const Point knob = CentreOf(kThreshold);
  display.MoveTo(knob);
  display.Button(Button1, true);
  for (int step = 1; step <= 5; ++step) {
    display.MoveTo(Point{knob.x, knob.y + 4 * step});
    loop.Run(10ms);
  }
  display.MoveTo(Point{knob.x, 600});
  display.Button(Button1, false);
  loop.Run(kTicks);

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
  loop.Run(kTicks);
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
  loop.Run(kTicks);
  EXPECT_EQ(Plain(kDryWet), 1.0);

  Click(CentreOf(kSlope));  // far apart in time from the next press at another place: no double-click
  display.Click(CentreOf(kAttack), Button3);
  loop.Run(kTicks);
  EXPECT_EQ(handler.menus.requests, (std::vector<std::int64_t>{kAttack}));
}

TEST_F(EditorInX11, TypedValuesCommitWithEnterAtTheNextTickAndEscapeCancels) {
  const Picture textBefore = ValueBoxOf(kPower);
  Click(TextOf(kPower));
  EXPECT_NE(ValueBoxOf(kPower), textBefore);  // the box with the selected value
  display.Type("2x5 .5");                     // letters and spaces are dropped for a continuous parameter
  loop.RunEventsOnly(kTicks);
  const Picture typed = ValueBoxOf(kPower);
  display.Key(XK_Escape);
  loop.Run(kTicks);
  EXPECT_EQ(ValueBoxOf(kPower), textBefore);

  Click(TextOf(kPower));
  display.Type("25.5");
  loop.RunEventsOnly(kTicks);
  EXPECT_EQ(ValueBoxOf(kPower), typed);
  const double before = Normalized(kPower);
  display.Key(XK_Return);
  loop.RunEventsOnly(kTicks);  // taken, but no tick has run yet
  EXPECT_EQ(Normalized(kPower), before);
  loop.Run(kTicks);
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);
  EXPECT_EQ(display.Capture(editor), ReferencePicture(AllNormalized()));

  Click(TextOf(kPower));
  display.Type("12345678");  // the eighth character is refused
  loop.RunEventsOnly(kTicks);
  const Picture sevenDigits = ValueBoxOf(kPower);
  display.Key(XK_BackSpace);
  display.Type("8");
  loop.RunEventsOnly(kTicks);
  EXPECT_NE(ValueBoxOf(kPower), sevenDigits);
  display.Key(XK_Escape);
  loop.Run(kTicks);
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
  loop.RunEventsOnly(kTicks);
  XSetInputFocus(display.get(), parent, RevertToParent, CurrentTime);
  XSync(display.get(), False);
  loop.Run(kTicks);
  EXPECT_NEAR(Plain(kRelease), 9.0, 1e-9);
}

// The host's window goes away with the editor and an open entry in it,
// before the view is removed: nothing of either is left behind.
TEST_F(EditorInX11, AnEntryStillOpenEndsWithAParentThatIsDestroyedBeforeRemoved) {
  Click(TextOf(kAttack));
  const double attack = Normalized(kAttack);
  XDestroyWindow(display.get(), parent);
  XSync(display.get(), False);
  loop.Run(kTicks);
  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(Normalized(kAttack), attack);

  parent = display.MakeParent(0);
  ASSERT_EQ(view->attached(WindowHandle(parent), vst3::kPlatformTypeX11EmbedWindowID), kResultTrue);
  loop.Run(kTicks);
  editor = Editor();
  ASSERT_NE(editor, 0u);
  Click(TextOf(kAttack));
  display.Type("7");
  display.Key(XK_Return);
  loop.Run(kTicks);
  EXPECT_NEAR(Plain(kAttack), 7.0, 1e-9);
}

// A host that forwards keys through the view reaches the same box; keys the
// editor does not take are the host's, whichever way they come.
TEST_F(EditorInX11, KeysFromTheHostFeedTheSameBoxAndOtherKeysStayWithTheHost) {
  constexpr std::int16_t kKeyReturn = 4;
  display.MoveTo(kGapBetweenKnobs);
  display.Key(XK_a);
  loop.Run(kTicks);
  EXPECT_EQ(display.KeysAt(parent), (std::vector<KeySym>{XK_a}));
  EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);

  Click(TextOf(kAttack));
  for (const char16_t c : std::u16string(u"12x")) EXPECT_EQ(view->onKeyDown(c, 0, 0), kResultTrue);
  EXPECT_EQ(view->onKeyDown(0, kKeyReturn, 0), kResultTrue);
  loop.Run(kTicks);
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
  loop.Run(kTicks);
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
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (litEnd() == kLampsLeft && std::chrono::steady_clock::now() < deadline) loop.Run(40ms);
  EXPECT_NEAR(litEnd(), kLampsLeft + kLampsWidth / 3, 4);
}

}  // namespace
}  // namespace tamblor::x11test
