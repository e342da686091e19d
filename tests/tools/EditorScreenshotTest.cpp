// tamblor-render --screenshot and the editor snapshot in the built bundle:
// real PNG files, decoded with libpng, compared with the editor's own picture
// of a Tamblor set the same way.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "editor/EditorPicture.h"
#include "editor/PngDecoder.h"
#include "editor/Rect.h"
#include "effect/Tamblor.h"
#include "framework/StateChunk.h"
#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

// The size asserted for the tool's and the bundle's pictures before a comparison over the whole
// panel, because same_pixels takes its bounds from the Rect it is given and not from the images.
constexpr int kPanelWidth = 1158;
constexpr int kPanelHeight = 155;
// Knob images in the panel (left, top, right, bottom exclusive).
constexpr Rect kPowerKnob{27, 40, 105, 118};
// The same 78 by 78 pixels as the area above, 309 pixels further right. The two do not overlap, so
// a change in one can be told from a change in the other.
constexpr Rect kThresholdKnob{336, 40, 414, 118};

// A file that cannot be opened gives an empty vector, which still goes to DecodePng, so callers
// assert that the result is not null before they use it.
std::unique_ptr<Image> read_png(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), {}};
  return DecodePng(bytes.data(), bytes.size());
}

// Right and bottom are exclusive, and the scan stops at the first difference. The area must lie
// inside both images, as nothing here checks it; an empty area counts as equal.
bool same_pixels(const Image& a, const Image& b, const Rect& area) {
  for (int y = area.T; y < area.B; ++y)
    for (int x = area.L; x < area.R; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// A Tamblor started the way a host starts it: initialize recalls the first preset.
struct StartedTamblor {
  Tamblor effect{nullptr};
  // EXPECT and not ASSERT: GoogleTest's fatal assertions return from the function, which a
  // constructor does not allow.
  StartedTamblor() { EXPECT_EQ(effect.initialize(nullptr), vst3::kResultOk); }
  ~StartedTamblor() { effect.terminate(); }
  // The reference goes through a PNG file and the same decoder as the tool's picture, so both
  // sides of a comparison have taken the same path. The caller checks for null.
  std::unique_ptr<Image> picture(const std::filesystem::path& path) {
    EXPECT_TRUE(WriteEditorPicture(effect, path.c_str()));
    return read_png(path);
  }
};

using EditorScreenshotTest = RenderToolTest;

TEST_F(EditorScreenshotTest, KnobFollowsTheValueSetAndOnlyThatKnob) {
  for (const char* threshold : {"-35", "-5"}) {
    // Each run writes a picture named after its value, "-35.png" and "-5.png", so the second does
    // not replace the first.
    const ToolRun result =
        run({"--set", std::string("Threshold=") + threshold, "--screenshot", file(threshold + std::string(".png"))});
    ASSERT_EQ(result.exit_code, 0) << result.err;
  }
  const auto low = read_png(file("-35.png"));
  const auto high = read_png(file("-5.png"));
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  for (const Image* picture : {low.get(), high.get()}) {
    EXPECT_EQ(picture->Width(), kPanelWidth);
    EXPECT_EQ(picture->Height(), kPanelHeight);
  }
  // The first check shows that the setting reaches the picture at all; the second, that it does
  // not move a knob that was left alone.
  EXPECT_FALSE(same_pixels(*low, *high, kThresholdKnob));
  EXPECT_TRUE(same_pixels(*low, *high, kPowerKnob));
}

class EditorScreenshotComparison : public EditorScreenshotTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so this starts from the first preset. A
  // test brings it to the wanted settings before it calls expect_its_picture.
  StartedTamblor expected;

  // The tool's picture for these arguments is the one `expected` paints.
  void expect_its_picture(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--screenshot", file("editor.png").string()});
    const ToolRun result = run(arguments);
    // A failed ASSERT leaves this helper but not the test that called it, so the tests call it as
    // their last step.
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("Wrote the editor picture"), std::string::npos);
    const auto picture = read_png(file("editor.png"));
    const auto reference = expected.picture(file("reference.png"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(picture->Width(), kPanelWidth);
    ASSERT_EQ(picture->Height(), kPanelHeight);
    EXPECT_TRUE(same_pixels(*picture, *reference, Rect{0, 0, kPanelWidth, kPanelHeight}));
  }
};

TEST_F(EditorScreenshotComparison, StateFile) {
  // Away from every preset value: Power, Threshold, Color, Dry/Wet.
  for (const auto& [id, normalized] : {std::pair{0u, 0.9}, {3u, 0.3}, {7u, 0.8}, {10u, 0.45}})
    ASSERT_EQ(expected.effect.setParamNormalized(id, normalized), vst3::kResultOk);
  StateChunk state;
  ASSERT_TRUE(expected.effect.WriteState(state));
  // The file holds what WriteState produced followed by one more 32-bit zero. A negative result
  // counts as a failed append.
  ASSERT_GE(state.AppendInt32(0), 0);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(file("chosen.state"), std::ios::binary)
      .write(reinterpret_cast<const char*>(state.Bytes()), state.Size());
  expect_its_picture({"--state", file("chosen.state")});
}

TEST_F(EditorScreenshotComparison, PresetThenParameterValue) {
  ASSERT_TRUE(expected.effect.RecallPreset(1));
  // Set after the preset is recalled, in the order of the tool's arguments. The effect's own
  // conversion turns -20 dB into the normalized value.
  ASSERT_EQ(expected.effect.setParamNormalized(3, expected.effect.plainParamToNormalized(3, -20.0)), vst3::kResultOk);
  expect_its_picture({"--preset", "1", "--set", "Threshold=-20"});
}

TEST_F(EditorScreenshotTest, FailuresAreOneLineAndLeaveNoPicture) {
  // Ten characters without a newline, the "10 bytes" that the message below reports.
  std::ofstream(file("short.state"), std::ios::binary) << "0123456789";
  struct Case {
    std::vector<std::string> arguments;  // before --screenshot
    std::string picture;
    std::string message;
  };
  const Case cases[] = {
      {{"--set", "Loudness=3"}, "editor.png", "unknown parameter \"Loudness\""},
      {{"--set", "Threshold=-41"}, "editor.png", "Threshold must be between -40 and 0 dB"},
      {{"--preset", "Loud"}, "editor.png", "unknown preset \"Loud\""},
      {{"--state", file("short.state")}, "editor.png", "has 10 bytes; the plug-in's state has 92"},
      {{"--plot", file("plot.png")}, "editor.png", "--screenshot does not take --plot"},
      {{file("in.wav")}, "editor.png", "takes no INPUT or OUTPUT"},
      {{}, "no-such-folder/editor.png", "cannot write"},
  };
  // Taken once short.state exists, so a difference later comes from what a run left behind.
  const std::vector<std::string> before = folder_listing();
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--screenshot", file(c.picture).string()});
    const ToolRun result = run(arguments);
    EXPECT_NE(result.exit_code, 0) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Exactly one newline: a second line fails, and so does a message that does not end its line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(folder_listing(), before) << c.message;
  }
}

// A missing file gives an empty string and no error, so a comparison of two texts means something
// only when one of them is known to exist.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream stream(path);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

// In the bundle's Resources folder; moduleinfo.json names it from the bundle's root.
constexpr const char* kSnapshotPath = "Snapshots/F2AEE70D00DE4F4E517276786C767532_snapshot.png";
const std::string kListedSnapshotPath = std::string("Contents/Resources/") + kSnapshotPath;

TEST_F(EditorScreenshotTest, BundleHoldsTheDefaultPictureThatModuleinfoNames) {
  const std::filesystem::path resources = std::filesystem::path(TAMBLOR_BUNDLE) / "Contents" / "Resources";
  const std::string json = read_text(resources / "moduleinfo.json");
  // The text is matched with its line breaks and indentation, so a change in the layout of the
  // JSON fails here too.
  EXPECT_NE(json.find("\"Snapshots\": [\n        {\n          \"Scale Factor\": 1,\n          \"Path\": \"" +
                      kListedSnapshotPath + "\"\n        }\n      ]"),
            std::string::npos)
      << json;
  const auto snapshot = read_png(resources / kSnapshotPath);
  ASSERT_NE(snapshot, nullptr);
  StartedTamblor fresh;
  const auto reference = fresh.picture(file("fresh.png"));
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(snapshot->Width(), kPanelWidth);
  ASSERT_EQ(snapshot->Height(), kPanelHeight);
  EXPECT_TRUE(same_pixels(*snapshot, *reference, Rect{0, 0, kPanelWidth, kPanelHeight}));
  // The stereo class shows the same editor.
  EXPECT_EQ(read_text(resources / "Snapshots/5A3C91E47B1D4C22517276786C767332_snapshot.png"),
            read_text(resources / kSnapshotPath));
}

TEST_F(EditorScreenshotTest, ModuleinfoListsTheSnapshotOnlyWhenTheFileIsThere) {
  // Runs the tool and reads its result back. Both calls write the same path, so each text has to
  // be taken before the next call.
  const auto describe = [&] {
    const ToolRun result = run_program(TAMBLOR_MODULEINFO_TOOL, {TAMBLOR_MODULE, "1.0.0", file("moduleinfo.json")});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return read_text(file("moduleinfo.json"));
  };
  // One class of the two gets its picture: it alone lists one.
  const auto unlisted = [](const std::string& json) {
    // Counts empty lists by searching on from one character past the last match, until find
    // reports npos.
    std::size_t count = 0;
    for (std::size_t at = json.find("\"Snapshots\": []"); at != std::string::npos;
         at = json.find("\"Snapshots\": []", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(unlisted(describe()), 2u);
  std::filesystem::create_directories(file("Snapshots"));
  // copy_file does not create folders, so Snapshots has to exist first. The picture lands beside
  // the generated moduleinfo.json, where the tool looks for it, and the count of empty lists goes
  // from 2 to 1.
  std::filesystem::copy_file(std::filesystem::path(TAMBLOR_BUNDLE) / "Contents" / "Resources" / kSnapshotPath,
                             file(kSnapshotPath));
  const std::string listed = describe();
  EXPECT_EQ(unlisted(listed), 1u);
  // The listed path starts at the bundle's root, although the test folder has no
  // Contents/Resources.
  EXPECT_NE(listed.find("\"Path\": \"" + kListedSnapshotPath + "\""), std::string::npos);
}

}  // namespace
}  // namespace tamblor::render::testing
