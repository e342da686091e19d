/*
 * Tests the complete editor of the effect without a window: where its controls stand, which strip
 * frame and text each value gives, and what presses, drags, double-clicks and typed values do to
 * the parameters. Values flow both ways. A test changes a parameter and has the controls take it
 * over with TakePluginValues, or it sends pointer events to the surface and reads the parameter.
 * The knobs without a standing value text have a fixture of their own that also compares whole
 * painted pictures. The last tests write the editor to a PNG file and look at when the draw buffer
 * comes into being.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorPicture.h"
#include "editor/FrameSelection.h"
#include "editor/HeadlessGraphics.h"
#include "editor/IKnobMultiControl.h"
#include "editor/IKnobMultiControlHoverText.h"
#include "editor/IKnobMultiControlText.h"
#include "editor/IReductionMeterControl.h"
#include "editor/PngDecoder.h"
#include "effect/Tamblor.h"
#include "effect/editor/EmbeddedData.h"
#include "effect/editor/TamblorEditor.h"
#include "tests/editor/TamblorPanel.h"
#include "tests/support/UniqueTempPath.h"

namespace tamblor {

namespace {

const MouseModifiers kLeft{true, false, false, false, false};
// Index 0 is the background and 1 to 11 are the knobs, one for each parameter, so the meter
// follows at 12.
constexpr int kMeterIndex = 12;

// The effect is declared before the surface because the surface is obtained from it. Nothing here
// calls initialize, so a test starts from the parameters' own defaults unless it recalls a preset
// itself.
class TamblorEditorTest : public testing::Test {
 protected:
  Tamblor effect{nullptr};
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);

  // The strip offset each knob shows, in list order (index 0 is the
  // background, the meter comes after the knobs).
  std::vector<int> Offsets() {
    // The controls hold their own copies of the values; without this step the offsets after a
    // preset recall could still be the old ones.
    surface.TakePluginValues();
    std::vector<int> offsets;
    for (int i = 1; i < kMeterIndex; ++i) {
      const IControl* c = surface.Control(i);
      const auto* text = dynamic_cast<const IKnobMultiControlText*>(c);
      // Text knobs and plain knobs offer their strip through different classes, so both are tried.
      // The second cast is used unchecked and needs a plain knob at every index that holds no text
      // knob.
      const BitmapRef& strip = text ? text->Strip() : dynamic_cast<const IKnobMultiControl*>(c)->Strip();
      // Frames are 78 pixels high, so an offset is the frame number times 78: 468 is frame 6.
      offsets.push_back(SelectFrame(strip, c->Value()).srcY);
    }
    return offsets;
  }
  // Turns the knob whose image spans column x down by a drag of 40 pixels.
  void DragDown(int x) {
    // The press at row 80 is inside the knob image, which spans rows 40 to 118. The drag ends
    // below it and still counts, because the pressed control keeps the pointer until the release.
    // Moving down lowers the value.
    surface.HandleButtonDown(x, 80, kLeft);
    surface.HandleDrag(x, 120, kLeft);
    surface.HandleButtonUp(x, 120, kLeft);
  }
};

TEST_F(TamblorEditorTest, LayoutOfTheThirteenControls) {
  struct Expected {
    int param;
    Rect rect;
    bool text;
  };
  // Rows follow the list of controls, not the panel from left to right: parameter 9 at column 954
  // comes before parameter 8 at 851. From there on, a control's index can't be taken as its
  // parameter plus one. The background has no parameter and is marked -1.
  const Expected expected[] = {
      {-1, {0, 0, 1158, 155}, false},  {0, {27, 40, 105, 139}, true},   {1, {130, 40, 208, 139}, true},
      {2, {233, 40, 311, 139}, true},  {3, {336, 40, 414, 139}, true},  {4, {439, 40, 517, 139}, true},
      {5, {542, 40, 620, 139}, false}, {6, {645, 40, 723, 139}, false}, {7, {748, 40, 826, 139}, false},
      {9, {954, 40, 1032, 139}, true}, {8, {851, 40, 929, 139}, true},  {10, {1057, 40, 1135, 139}, false},
  };
  ASSERT_EQ(surface.ControlCount(), 13);
  EXPECT_EQ(surface.Width(), 1158);
  EXPECT_EQ(surface.Height(), 155);
  EXPECT_EQ(surface.FrameRate(), 25);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const IControl* c = surface.Control(i);
    EXPECT_EQ(c->ParamIndex(), expected[i].param);
    EXPECT_EQ(c->GetRect(), expected[i].rect);
    const auto* text = dynamic_cast<const IKnobMultiControlText*>(c);
    EXPECT_EQ(text != nullptr, expected[i].text);
    EXPECT_EQ(c->PromptDisabled(), expected[i].param < 0);
    const auto* pointed = dynamic_cast<const IKnobMultiControlHoverText*>(c);
    EXPECT_EQ(pointed != nullptr, !expected[i].text && expected[i].param >= 0);
    if (text) {
      // The image is 78 pixels square, rows 40 to 117. Row 118 belongs to neither part, and the
      // text starts at 119.
      EXPECT_EQ(text->ImageRect(), (Rect{c->GetRect().L, 40, c->GetRect().L + 78, 118}));
      EXPECT_EQ(text->TextRect(), (Rect{c->GetRect().L, 119, c->GetRect().L + 78, 139}));
    }
    if (pointed) {
      EXPECT_EQ(pointed->ImageRect(), (Rect{c->GetRect().L, 40, c->GetRect().L + 78, 118}));
      EXPECT_EQ(pointed->TextRect(), (Rect{c->GetRect().L, 119, c->GetRect().L + 78, 139}));
    }
    if (text || pointed) {
      EXPECT_EQ(c->GetTextStyle().size, 10);
      EXPECT_EQ(c->GetTextStyle().color, (Color{255, 255, 255, 255}));
      EXPECT_EQ(c->GetTextStyle().emphasis, EmphasisBold);
    }
    if (const auto* knob = dynamic_cast<const IKnobControl*>(c)) {
      EXPECT_EQ(knob->Gearing(), 4.0);
    }
  }
  const auto* meter = dynamic_cast<const IReductionMeterControl*>(surface.Control(kMeterIndex));
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->ParamIndex(), -1);
  EXPECT_EQ(meter->GetRect(), (Rect{420, 8, 1120, 28}));
  EXPECT_EQ(meter->TrackRect(), (Rect{420, 10, 1048, 26}));
  EXPECT_EQ(meter->TextRect(), (Rect{1056, 12, 1120, 28}));
  EXPECT_EQ(meter->GetTextStyle().color, (Color{255, 255, 255, 255}));
  // Presses there reach the background, as before the meter.
  EXPECT_EQ(surface.ControlAt(700, 18, false), 0);
}

TEST_F(TamblorEditorTest, FramesBeforeAndAfterTheFirstPresetIsRecalled) {
  // In list order, the recall changes two knobs. Softness goes from frame 13 (1014) to 19 (1482),
  // the last of a 20-frame strip, and Quality from frame 9 (702) to 0.
  EXPECT_EQ(Offsets(), (std::vector<int>{468, 468, 468, 1482, 78, 1014, 702, 702, 0, 0, 1404}));
  ASSERT_TRUE(effect.RecallPreset(0));
  EXPECT_EQ(Offsets(), (std::vector<int>{468, 468, 468, 1482, 78, 1482, 702, 0, 0, 0, 1404}));
  // Recalling a preset leaves the double-click defaults alone.
  EXPECT_DOUBLE_EQ(surface.Control(6)->DefaultValue(), 0.7071067811865476);
  EXPECT_DOUBLE_EQ(surface.Control(8)->DefaultValue(), 0.4736842105263158);
}

// The host's initialize recalls the first preset; a double-click returns a
// knob to that value, which is also the default the host is told.
TEST_F(TamblorEditorTest, AfterInitializeADoubleClickReturnsToTheFirstPreset) {
  // Unlike a bare RecallPreset, initialize also moves the double-click defaults: Softness from
  // about 0.707 to 1.0, and Quality from about 0.474 to 0.
  ASSERT_EQ(effect.initialize(nullptr), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(surface.Control(6)->DefaultValue(), 1.0);  // Softness 0
  EXPECT_DOUBLE_EQ(surface.Control(8)->DefaultValue(), 0.0);  // Quality 0.01
  DragDown(580);
  // Makes sure the drag really moved the knob; otherwise the double-click would have nothing to
  // undo and the next check would prove nothing.
  ASSERT_LT(effect.Parameter(5)->Value(), 0.0);
  surface.HandleDoubleClick(580, 80, kLeft);
  EXPECT_EQ(effect.Parameter(5)->Value(), 0.0);
  effect.terminate();
}

TEST_F(TamblorEditorTest, ValueTextsUnderTheTextKnobs) {
  surface.TakePluginValues();
  struct Case {
    int control;
    const char* text;
  };
  // The first number is the place in the list, not the parameter, so control 10 shows parameter 8.
  // The unit is part of the text, and a value without one, such as 2.0, has no trailing blank.
  for (const Case c : {Case{1, "10.0 ms"}, {4, "0.0 dB"}, {5, "2.0"}, {9, "0.0 dB"}, {10, "-60.0 dB"}})
    EXPECT_EQ(dynamic_cast<const IKnobMultiControlText*>(surface.Control(c.control))->DisplayText(), c.text);
}

// Values set as plain values (a preset, a state) read under their knobs as the
// parameter itself formats them: every value on a 1/8 grid of every text
// knob's range, ties of the last digit among them.
TEST_F(TamblorEditorTest, ValueTextsAreTheParametersOwnTextOfItsValue) {
  int checked = 0;
  for (int c = 1; c < surface.ControlCount(); ++c) {
    const auto* knob = dynamic_cast<const IKnobMultiControlText*>(surface.Control(c));
    if (!knob) continue;
    IParam& param = *effect.Parameter(knob->ParamIndex());
    // 0.125 is exact in binary, so repeated adding brings in no error of its own and the grid
    // really hits ties such as 2.75.
    for (double v = param.Minimum(); v <= param.Maximum(); v += 0.125) {
      param.SetClamped(v);
      // The order matters: the parameter is set, the editor is told, and then the controls take
      // the value over. Reading the text earlier could show the previous value.
      effect.RefreshEditorValues();
      surface.TakePluginValues();
      char own[kParamTextSize];
      param.FormatCurrentNamed(own);
      const std::string shown = knob->DisplayText();
      // Cuts the shown text at the first blank to drop the unit, so "2.8 ms" becomes "2.8".
      // Without a blank, find gives npos and the whole text is compared.
      ASSERT_EQ(shown.substr(0, shown.find(' ')), own) << param.Name() << " " << v;
      ++checked;
    }
  }
  // The fixed count guards against a loop that passes because it skipped knobs or values. It has
  // to be updated when a text knob's range changes or such a knob is added or removed.
  EXPECT_EQ(checked, 4299);

  effect.Parameter(0)->SetClamped(2.75);
  effect.RefreshEditorValues();
  surface.TakePluginValues();
  EXPECT_EQ(dynamic_cast<const IKnobMultiControlText*>(surface.Control(1))->DisplayText(), "2.8 ms");
  surface.HandleButtonDown(60, 125, kLeft);  // Power's text opens the entry box
  ASSERT_TRUE(surface.textEntry.has_value());
  // The entry box starts with the rounded text without its unit, not with the exact 2.75.
  EXPECT_EQ(surface.textEntry->initialText, "2.8");
}

TEST_F(TamblorEditorTest, PressesReachTheRightPlaces) {
  surface.Tick();
  const double power = effect.Parameter(0)->Value();
  surface.HandleButtonDown(110, 80, kLeft);  // gap between Power and Attack
  // Power ends at column 105 and Attack starts at 130, so column 110 belongs to neither and the
  // background captures the press.
  EXPECT_EQ(surface.CaptureIndex(), 0);
  surface.HandleButtonUp(110, 80, kLeft);
  surface.HandleButtonDown(60, 80, kLeft);  // Power's knob: pushes its unchanged value
  surface.HandleButtonUp(60, 80, kLeft);
  EXPECT_FALSE(surface.textEntry.has_value());
  EXPECT_DOUBLE_EQ(effect.Parameter(0)->Value(), power);
  surface.HandleButtonDown(60, 125, kLeft);  // Power's text
  ASSERT_TRUE(surface.textEntry.has_value());
  EXPECT_EQ(surface.textEntry->rect, (Rect{27, 119, 105, 139}));
  surface.HandleButtonUp(60, 125, kLeft);
  // Rectangles include their left and top edges but not the right and bottom ones. For Softness,
  // (542, 40) and (619, 117) are the outermost hits, while row 118 and column 620 fall through to
  // the background.
  for (const auto& [x, y, index] : {std::tuple{542, 40, 6}, {619, 117, 6}, {580, 118, 0}, {620, 80, 0}})
    EXPECT_EQ(surface.ControlAt(x, y, false), index) << x << "," << y;
}

// The four knobs drawn without a value text: where each stands in the list,
// its text at the parameter's default, and a value typed into its entry box.
struct PointedKnob {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores;
  // hence DryWet in one word.
  const char* name;
  int control;
  int param;
  // The text for the parameter's own default, before any preset is recalled; it is also what the
  // entry box must start with.
  const char* defaultText;
  const char* typed;
  double typedValue;
};
constexpr PointedKnob kPointedKnobs[] = {
    {"Softness", 6, kSoftness, "-2.0", "-1.5", -1.5},
    {"Color", 7, kColor, "0.00", "-0.25", -0.25},
    {"Quality", 8, kQuality, "0.10", "0.05", 0.05},
    {"DryWet", 11, kDryWet, "1.00", "0.3", 0.3},
};

// GoogleTest finds this overload by the argument's namespace and prints the knob's name in
// failures instead of the bytes of the struct.
void PrintTo(const PointedKnob& knob, std::ostream* out) { *out << knob.name; }

// The base fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class PointedKnobTest : public TamblorEditorTest, public testing::WithParamInterface<PointedKnob> {
 protected:
  const IKnobMultiControlHoverText& Knob() const {
    // The cast is to a reference, so a wrong index in the table throws std::bad_cast instead of
    // giving a null pointer.
    return dynamic_cast<const IKnobMultiControlHoverText&>(*surface.Control(GetParam().control));
  }
  panel::Picture Painted() {
    // Nothing is marked dirty here on purpose of the checks that follow: the picture holds what
    // the editor itself chose to repaint, so text left standing would show as a difference.
    surface.Tick();
    panel::Picture picture;
    const Image& painted = *surface.BackBuffer();
    for (int y = 0; y < painted.Height(); ++y)
      for (int x = 0; x < painted.Width(); ++x) picture.push_back(painted.Pixel(x, y) & 0x00FFFFFFu);
    return picture;
  }
  panel::Values Normalized() const {
    panel::Values values{};
    for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = effect.Parameter(i)->CurrentNormalized();
    return values;
  }
};

TEST_P(PointedKnobTest, ValueShowsWhileThePointerIsOverTheKnobOrItsText) {
  const panel::Point centre = panel::CentreOf(GetParam().param), text = panel::TextOf(GetParam().param);
  const panel::Picture resting = Painted();
  EXPECT_FALSE(Knob().ShowsValue());
  surface.HandleMouseOver(centre.x, centre.y, {});
  EXPECT_TRUE(Knob().ShowsValue());
  EXPECT_EQ(Knob().DisplayText(), GetParam().defaultText);
  const panel::Picture pointed = Painted();
  int white = 0, changedOutside = 0;
  for (int y = 0; y < kTamblorEditorHeight; ++y)
    for (int x = 0; x < kTamblorEditorWidth; ++x) {
      const bool inText = Knob().TextRect().Contains(x, y);
      // Adds a bool as 0 or 1. Only pure white pixels inside the text area count, so blended digit
      // edges are left out.
      white += inText && pointed[panel::At(x, y)] == 0xFFFFFFu;
      changedOutside += !inText && pointed[panel::At(x, y)] != resting[panel::At(x, y)];
    }
  EXPECT_GT(white, 8);  // bold white digits where the text knobs have theirs
  EXPECT_EQ(changedOutside, 0);
  surface.HandleMouseOver(text.x, text.y, {});
  EXPECT_TRUE(Knob().ShowsValue());
  surface.HandleMouseOver(centre.x, panel::kImageBottom, {});  // the row between image and text is the panel's
  EXPECT_FALSE(Knob().ShowsValue());
  surface.HandleMouseOver(centre.x, centre.y, {});
  surface.HandleMouseOut();
  EXPECT_FALSE(Knob().ShowsValue());
  // Once the pointer has left, the panel under the text must be restored exactly, with no remains
  // of the digits.
  EXPECT_EQ(Painted(), resting);
}

// A drag keeps the text while the pointer wanders off the knob; the release
// there takes it away. The travel is the knob image's, as before the text:
// 312 pixels for the whole range.
TEST_P(PointedKnobTest, ValueShowsDuringADragAndTheTravelIsTheImages) {
  const panel::Point centre = panel::CentreOf(GetParam().param);
  // Starts in the middle, so there is room for the 78 pixels up: 78 / 312 = 0.25, and 0.5 becomes
  // 0.75.
  effect.Parameter(GetParam().param)->AssignNormalized(0.5);
  effect.RefreshEditorValues();
  surface.TakePluginValues();
  surface.HandleMouseOver(centre.x, centre.y, kLeft);
  ASSERT_TRUE(surface.HandleButtonDown(centre.x, centre.y, kLeft));
  surface.HandleDrag(centre.x, centre.y - 78, kLeft);
  EXPECT_DOUBLE_EQ(Knob().Value(), 0.75);
  // This travels further than the 312 pixels of the whole range, so the knob is also pushed past
  // its lower end while the text stays.
  surface.HandleDrag(centre.x, 400, kLeft);  // far below the editor
  EXPECT_TRUE(Knob().ShowsValue());
  // The reference is drawn with the pointer at the knob's centre, although the real pointer is at
  // row 400: during a drag the picture must be that of a pointed knob. After the release it must
  // equal the one without a pointer.
  EXPECT_EQ(Painted(), panel::ReferencePicture(Normalized(), centre));
  surface.HandleButtonUp(centre.x, 400, kLeft);
  EXPECT_FALSE(Knob().ShowsValue());
  EXPECT_EQ(Painted(), panel::ReferencePicture(Normalized()));
}

TEST_P(PointedKnobTest, AClickOnTheTextOpensTheEntryBoxAndTheTypedValueApplies) {
  const panel::Point text = panel::TextOf(GetParam().param);
  surface.HandleMouseOver(text.x, text.y, {});
  surface.HandleButtonDown(text.x, text.y, kLeft);
  ASSERT_TRUE(surface.textEntry.has_value());
  EXPECT_EQ(surface.textEntry->rect, Knob().TextRect());
  EXPECT_EQ(surface.textEntry->initialText, GetParam().defaultText);
  EXPECT_EQ(surface.textEntry->style.size, 10);
  surface.HandleButtonUp(text.x, text.y, kLeft);
  surface.CommitTextEntry(GetParam().typed);
  // The typed number may pass through the normalized range on its way to the parameter, so a tiny
  // rounding difference is allowed.
  EXPECT_NEAR(effect.Parameter(GetParam().param)->Value(), GetParam().typedValue, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(FourKnobs, PointedKnobTest, testing::ValuesIn(kPointedKnobs),
                         [](const testing::TestParamInfo<PointedKnob>& info) { return info.param.name; });

TEST_F(TamblorEditorTest, DoubleClickReturnsDryWetToOne) {
  DragDown(1090);
  EXPECT_LT(effect.Parameter(10)->Value(), 1.0);
  // Column 1090 lies in DryWet, which spans 1057 to 1135. No preset is recalled here, so 1.0 is
  // the parameter's own default.
  surface.HandleDoubleClick(1090, 80, kLeft);
  EXPECT_EQ(effect.Parameter(10)->Value(), 1.0);
}

TEST_F(TamblorEditorTest, PictureOfTheEditorIsWrittenAsPng) {
  const auto path = UniqueTempPath("tamblor-editor-picture-test", ".png");
  ASSERT_TRUE(WriteEditorPicture(effect, path.string().c_str()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  in.close();  // Windows removes no file that is open
  // Deleted before the picture is decoded and checked, so a failed assertion there leaves no file
  // behind.
  std::filesystem::remove(path);
  const auto picture = DecodePng(bytes.data(), bytes.size());
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 1158);
  ASSERT_EQ(picture->Height(), 155);
  // Samples every third row and fifth column, 52 * 232 = 12064 pixels, and compares all 32 bits,
  // alpha included.
  for (int y = 0; y < 155; y += 3)
    for (int x = 0; x < 1158; x += 5) ASSERT_EQ(picture->Pixel(x, y), surface.BackBuffer()->Pixel(x, y));
  EXPECT_FALSE(WriteEditorPicture(effect, "/nonexistent-folder/editor.png"));
}

// The back buffer is most of what an instance holds: an instance whose
// editor is never shown has none, whatever draws first makes it.
TEST(TamblorEditorBufferTest, AnInstanceWithoutAViewHoldsNoDrawBufferUntilSomethingPaints) {
  Tamblor withOwnEditor{nullptr};
  auto* own = dynamic_cast<IGraphics*>(withOwnEditor.EditorSurface());
  ASSERT_NE(own, nullptr);
  // The editor exists as soon as the effect is constructed, but its buffer is still null, so code
  // that reads BackBuffer before a paint has to allow for that.
  EXPECT_EQ(own->BackBuffer(), nullptr);
  const auto path = UniqueTempPath("tamblor-editor-buffer-test", ".png");
  // Writing the picture paints the effect's own surface, and the buffer it makes stays with that
  // surface afterwards.
  ASSERT_TRUE(WriteEditorPicture(withOwnEditor, path.string().c_str()));
  std::filesystem::remove(path);
  ASSERT_NE(own->BackBuffer(), nullptr);
  EXPECT_EQ(own->BackBuffer()->Width(), 1158);
  EXPECT_EQ(own->BackBuffer()->Height(), 155);

  Tamblor withHeadlessEditor{nullptr};
  HeadlessGraphics& headless = AttachHeadlessTamblorEditor(withHeadlessEditor);
  // Attaching the headless editor paints nothing either; here the first tick with dirty controls
  // makes the buffer.
  EXPECT_EQ(headless.BackBuffer(), nullptr);
  headless.MarkAllDirty();
  headless.Tick();
  ASSERT_NE(headless.BackBuffer(), nullptr);
  EXPECT_EQ(headless.BackBuffer()->Width(), 1158);
}

}  // namespace

}  // namespace tamblor
