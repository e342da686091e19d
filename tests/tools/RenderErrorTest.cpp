// tamblor-render's failures: one line on stderr, a non-zero exit, and no
// output file at all, not even a partial one.
#include <fstream>

#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

class RenderErrorTest : public RenderToolTest {
 protected:
  void SetUp() override {
    RenderToolTest::SetUp();
    write_audio(file("in.wav"), {decaying_tone()});
    std::ofstream(file("notes.wav")) << "these are not samples\n";
    std::ofstream(file("short.state"), std::ios::binary) << "0123456789";
    std::filesystem::create_directories(file("Broken.vst3/Contents/x86_64-linux"));
    std::ofstream(file("Broken.vst3/Contents/x86_64-linux/Broken.so")) << "not a shared object";
  }
};

TEST_F(RenderErrorTest, EveryFailureIsOneLineAndLeavesNoOutput) {
  struct Case {
    std::vector<std::string> arguments;  // before the outputs
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{}, "missing.wav", "cannot read"},
      {{}, "notes.wav", "cannot read"},
      {{"--set", "Loudness=3"}, "in.wav", "unknown parameter \"Loudness\""},
      {{"--set", "Slope=200"}, "in.wav", "Slope must be between 1.5 and 100, got 200"},
      {{"--set", "Threshold=-41"}, "in.wav", "Threshold must be between -40 and 0 dB"},
      {{"--set", "Slope=steep"}, "in.wav", "is not a number"},
      {{"--set", "Preset=1"}, "in.wav", "unknown parameter"},
      {{"--preset", "Loud"}, "in.wav", "unknown preset \"Loud\""},
      {{"--preset", "2"}, "in.wav", "unknown preset"},
      {{"--bundle", "/nonexistent/Tamblor.vst3"}, "in.wav", "cannot load the plug-in bundle"},
      {{"--bundle", "BROKEN"}, "in.wav", "cannot load the plug-in bundle"},
      {{"--state", "short.state"}, "in.wav", "has 10 bytes; the plug-in's state has 92"},
      {{"--state", "missing.state"}, "in.wav", "cannot read"},
      {{"--state", "short.state", "--preset", "0"}, "in.wav", "exclude each other"},
      {{"--block", "0"}, "in.wav", "--block"},
      {{"--precision", "16"}, "in.wav", "--precision must be 32 or 64"},
      {{"--louder"}, "in.wav", "unknown option --louder"},
  };
  const std::vector<std::string> before = folder_listing();
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
      arguments.push_back(argument == "BROKEN" ? file("Broken.vst3").string()
                          : argument.ends_with(".state") ? file(argument).string()
                                                         : argument);
    arguments.insert(arguments.end(), {"--plot", file("plot.png"), "--save-state", file("saved.state"),
                                       file(c.input), file("out.wav")});
    const ToolRun result = run(arguments);
    EXPECT_NE(result.exit_code, 0) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(folder_listing(), before) << c.message;
  }
}

TEST_F(RenderErrorTest, AnOutputFolderThatCannotTakeTheFileIsReportedBeforeAnyWork) {
  const ToolRun result = run({file("in.wav"), file("no-such-folder/out.wav")});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(file("no-such-folder")));
}

}  // namespace
}  // namespace tamblor::render::testing
