// tamblor-render's failures: one line on stderr, a non-zero exit, and no
// output file at all, not even a partial one.
#include <sndfile.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <thread>

#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

// Lays out the inputs that the refusal tests name, one valid file and several that each differ
// from it in one respect. All of them exist before a test takes its folder listing, so a listing
// that differs after a run shows something the tool created or left behind. A file added later by
// a test has to come before its listing as well.
class RenderErrorTest : public RenderToolTest {
 protected:
  void SetUp() override {
    RenderToolTest::SetUp();
    write_audio(file("in.wav"), {decaying_tone()});
    // The extension is a supported one but the content is text, so the refusal has to come from
    // reading the file.
    std::ofstream(file("notes.wav")) << "these are not samples\n";
    std::ofstream(file("short.state"), std::ios::binary) << "0123456789";
    const std::vector<double> tone = decaying_tone();
    // The samples of in.wav at another rate, so that the rate is the one thing that can be
    // refused.
    write_audio(file("key-44k.wav"), {tone, 1, 44100});
    // One frame less than in.wav, 19199 against 19200: the smallest difference in length.
    write_audio(file("key-short.wav"), {std::vector<double>(tone.begin(), tone.end() - 1)});
    std::vector<double> stereo;
    // Writes each sample twice, left and right. The number of frames stays that of in.wav and only
    // the channel count differs.
    for (const double sample : tone) stereo.insert(stereo.end(), {sample, sample});
    write_audio(file("key-stereo.wav"), {stereo, 2});
    // The folders of a Linux VST3 bundle with a text file in place of the library, so the path
    // exists and loading is what fails.
    std::filesystem::create_directories(file("Broken.vst3/Contents/x86_64-linux"));
    std::ofstream(file("Broken.vst3/Contents/x86_64-linux/Broken.so")) << "not a shared object";
  }

  // A refusal: a non-zero exit, one line on stderr that holds `message`, and the folder as it was.
  void expect_refused(int exit_code, const std::string& err, const std::string& message,
                      const std::vector<std::string>& before, const std::string& label) const {
    // EXPECT throughout, so one bad case reports all its mismatches and the caller's loop goes on
    // to the next.
    EXPECT_NE(exit_code, 0) << label;
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The run's own error file must be gone by now if it lay in the test folder, or the listings
    // differ.
    EXPECT_EQ(folder_listing(), before) << label;
  }
};

TEST_F(RenderErrorTest, EveryFailureIsOneLineAndLeavesNoOutput) {
  struct Case {
    std::vector<std::string> arguments;  // before the outputs
    std::string input;
    std::string message;
  };
  // Arguments here may be short names; the loop below turns some of them into paths in the test
  // folder.
  const Case cases[] = {
      {{}, "missing.wav", "cannot read"},
      {{}, "notes.wav", "cannot read"},
      {{"--set", "Loudness=3"}, "in.wav", "unknown parameter \"Loudness\""},
      {{"--set", "Slope=200"}, "in.wav", "Slope must be between 1.5 and 100, got 200"},
      {{"--set", "Threshold=-41"}, "in.wav", "Threshold must be between -40 and 0 dB"},
      {{"--set", "Slope=steep"}, "in.wav", "is not a number"},
      {{"--set", "Preset=1"}, "in.wav", "unknown parameter"},
      {{"--preset", "Loud"}, "in.wav", "unknown preset \"Loud\""},
      {{"--preset", "6"}, "in.wav", "unknown preset"},
      {{"--bundle", "/nonexistent/Tamblor.vst3"}, "in.wav", "cannot load the plug-in bundle"},
      {{"--bundle", "BROKEN"}, "in.wav", "cannot load the plug-in bundle"},
      {{"--state", "short.state"}, "in.wav", "has 10 bytes; the plug-in's state has 92"},
      {{"--state", "missing.state"}, "in.wav", "cannot read"},
      {{"--state", "short.state", "--preset", "0"}, "in.wav", "exclude each other"},
      {{"--block", "0"}, "in.wav", "--block"},
      {{"--precision", "16"}, "in.wav", "--precision must be 32 or 64"},
      {{"--louder"}, "in.wav", "unknown option --louder"},
      {{"--channel", "2"}, "in.wav", "--channel 2: " + file("in.wav").string() + " has 1 channel"},
      {{"--channel", "0"}, "in.wav", "--channel must be a channel number from 1"},
      {{"--format", "mp4"}, "in.wav", "--format mp4 is not one of wav, flac"},
      {{"--format", "flac", "--float"}, "in.wav", "flac files cannot hold float samples"},
      {{"--plot-range", "5"}, "in.wav", "--plot-range expects START:END in seconds"},
      {{"--plot-range", "0.3:0.2"}, "in.wav", "--plot-range expects START:END in seconds"},
      {{"--plot-range", "-1:0.2"}, "in.wav", "--plot-range expects START:END in seconds"},
      {{"--plot-range", "9:10"}, "in.wav", "--plot-range starts at 9 s, after the end of " + file("in.wav").string()},
      {{"--link"}, "in.wav", "--link renders a stereo input; " + file("in.wav").string() + " has 1 channel"},
      {{"--link", "--channel", "1"}, "key-stereo.wav", "--link renders both channels and excludes --channel"},
      {{"--link=yes"}, "key-stereo.wav", "--link takes no value"},
      {{"--key", "key-44k.wav"}, "in.wav", "has a sample rate of 44100 Hz; " + file("in.wav").string() + " has 48000"},
      {{"--key", "key-short.wav"}, "in.wav", "frames long; " + file("in.wav").string() + " is 19200"},
      {{"--key", "key-stereo.wav"}, "in.wav", "has 2 channels; " + file("in.wav").string() + " has 1"},
      {{"--key", "missing.wav"}, "in.wav", "cannot"},
  };
  const std::vector<std::string> before = folder_listing();
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    // BROKEN, names ending in .state, names starting with key- and missing.wav become paths in the
    // test folder; the rest is passed as it stands. The option --key is left alone because it
    // starts with dashes. A case with a file name of another pattern needs a rule here.
    for (const std::string& argument : c.arguments)
      arguments.push_back(argument == "BROKEN" ? file("Broken.vst3").string()
                          : argument.ends_with(".state") || argument.starts_with("key-") || argument == "missing.wav"
                              ? file(argument).string()
                              : argument);
    // Three outputs are asked for in each run, a plot, a state and the audio, so a failure at
    // whatever stage would show if it left one of them.
    arguments.insert(arguments.end(),
                     {"--plot", file("plot.png"), "--save-state", file("saved.state"), file(c.input), file("out.wav")});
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
  // The tool must not create the folder to make the output possible.
  EXPECT_FALSE(std::filesystem::exists(file("no-such-folder")));
}

TEST_F(RenderErrorTest, AnOutputThatIsTheInputFileUnderAnyNameIsRefusedAndNothingIsWritten) {
  std::filesystem::create_directories(file("sub"));
  std::filesystem::create_symlink(file("in.wav"), file("link.wav"));
  // A hard link does not resolve to another path, so comparing resolved paths would miss it; the
  // file's identity has to be compared.
  std::filesystem::create_hard_link(file("in.wav"), file("hard.wav"));
  const std::string in = file("in.wav");
  // Joined as plain text in the cases below, which relies on this string ending in a separator.
  const std::string folder = file("").string();
  const std::vector<std::vector<std::string>> cases = {
      {in, folder + "./in.wav"},
      {in, folder + "sub/../in.wav"},
      {in, file("link.wav")},
      {file("link.wav"), in},
      {in, file("hard.wav")},
      {"--plot", folder + "./in.wav", in, file("out.wav")},
      {"--save-state", file("link.wav"), in, file("out.wav")},
  };
  // An input overwritten in place could keep its name, so the bytes are compared as well as the
  // listing.
  const std::vector<std::uint8_t> original = read_bytes(in);
  const std::vector<std::string> before = folder_listing();
  for (const auto& arguments : cases) {
    const ToolRun result = run(arguments);
    // The second argument labels the failure: the output path in a plain run, or the value of the
    // option that comes first.
    EXPECT_NE(result.exit_code, 0) << arguments[1];
    EXPECT_NE(result.err.find("is the input file"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(folder_listing(), before) << arguments[1];
    EXPECT_EQ(read_bytes(in), original) << arguments[1];
  }
}

// Outputs are renamed into place one after the other: two of them naming one
// file would leave only the last, so they are refused before any work.
TEST_F(RenderErrorTest, TwoOutputsThatAreTheSameFileAreRefusedAndNothingIsWritten) {
  std::filesystem::create_directories(file("sub"));
  // Through this link sub/x.png and alias/x.png name one file that does not exist yet, so the
  // match has to be found through their folders.
  std::filesystem::create_directory_symlink(file("sub"), file("alias"));
  std::ofstream(file("old.wav")) << "an earlier render";
  // Here both names exist already and share one file, without a link in either path to resolve.
  std::filesystem::create_hard_link(file("old.wav"), file("old-link.wav"));
  const std::string in = file("in.wav");
  const std::string folder = file("").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--plot", file("o.wav"), in, file("o.wav")},
      {"--save-state", file("o.wav"), in, file("o.wav")},
      {"--plot", file("x.png"), "--save-state", folder + "./x.png", in, file("o.wav")},
      {"--plot", file("sub/x.png"), in, file("alias/x.png")},
      {"--save-state", folder + "sub/../o.state", "--plot", file("o.state"), in, file("o.wav")},
      {"--plot", file("old-link.wav"), in, file("old.wav")},
  };
  const std::vector<std::uint8_t> earlier = read_bytes(file("old.wav"));
  const std::vector<std::string> before = folder_listing();
  for (const auto& arguments : cases) {
    const ToolRun result = run(arguments);
    expect_refused(result.exit_code, result.err, "are the same file", before, arguments[1]);
    // An output written through alias would land in sub, so the subfolder is checked on its own.
    EXPECT_TRUE(std::filesystem::is_empty(file("sub"))) << arguments[1];
    EXPECT_EQ(read_bytes(file("old.wav")), earlier) << arguments[1];
  }
}

TEST_F(RenderErrorTest, OutputsWhoseFormatCannotBeToldAreRefusedNamingTheSupportedExtensions) {
  const std::vector<std::string> before = folder_listing();
  // An unsupported extension, none at all, and one where .wav is not the last: only the final
  // extension may decide.
  for (const char* name : {"out.txt", "out", "out.wav.part"}) {
    const ToolRun result = run({file("in.wav"), file(name)});
    EXPECT_NE(result.exit_code, 0) << name;
    EXPECT_NE(result.err.find("cannot tell the format of " + file(name).string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(".wav, .flac, .aiff, .ogg, .opus"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(folder_listing(), before) << name;
  }
}

// A 16-bit PCM WAV file of silence whose header claims `rate`, written byte
// by byte: libsndfile would not write some of the rates a header can hold.
void write_wav_claiming(const std::filesystem::path& path, std::uint32_t rate, std::uint16_t channels,
                        std::uint32_t frames) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t value) {
    // RIFF stores numbers low byte first, so the bytes are shifted out in that order whatever the
    // host uses. 1000, 0x3E8, becomes E8 03 00 00.
    for (int byte = 0; byte < 4; ++byte) out.put(static_cast<char>(value >> (8 * byte)));
  };
  const auto u16 = [&](std::uint16_t value) {
    out.put(static_cast<char>(value));
    out.put(static_cast<char>(value >> 8));
  };
  const std::uint32_t data_size = frames * channels * 2u;
  out << "RIFF";
  // The size of what follows this field: 36 more header bytes and the samples. 1000 mono frames
  // take 2000 bytes, so the field holds 2036.
  u32(36 + data_size);
  out << "WAVEfmt ";
  // The format chunk has 16 bytes, and the 1 after it is the code for plain PCM.
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second in 32 bits. For one channel at 2147483647 Hz this is 4294967294, which still
  // just fits; more channels at that rate would wrap.
  u32(rate * channels * 2u);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(data_size);
  out << std::string(data_size, '\0');
}

TEST_F(RenderErrorTest, AnAbsurdSampleRateIsRefusedAtOnceWithTheReason) {
  // The largest signed 32-bit value and the first rate above the limit of 10000000, so both the
  // extreme and the exact boundary are covered.
  for (const std::uint32_t rate : {2147483647u, 10000001u}) {
    write_wav_claiming(file("absurd.wav"), rate, 1, 1000);
    const std::vector<std::string> before = folder_listing();
    // Started without waiting, so that the wait below can have a deadline. Its stderr goes to a
    // file in the test folder, created after the listing was taken.
    const pid_t tool = start({"--plot", file("plot.png"), file("absurd.wav"), file("out.wav")}, file("err.txt"));
    ASSERT_GT(tool, 0);
    // Unchecked, such a header kept the tool busy for minutes.
    const std::optional<int> exit_code =
        wait_for_exit(tool, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    std::ifstream err(file("err.txt"));
    const std::string message{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    // Read first, then removed, so that the folder can match the listing from before the start.
    std::filesystem::remove(file("err.txt"));
    // An empty result means the deadline passed, so this has to stop the test before the value is
    // read.
    ASSERT_TRUE(exit_code.has_value()) << rate;
    expect_refused(*exit_code, message,
                   file("absurd.wav").string() + " claims a sample rate of " + std::to_string(rate) +
                       " Hz; tamblor-render takes rates up to 10000000 Hz",
                   before, std::to_string(rate));
  }
}

// A long render stopped by `signal` once it streams: its exit code, the first
// line it printed, and the folder afterwards.
struct StoppedRender {
  // The value left when the tool could not be started; it matches none of the expected exit codes.
  int exit_code = -1;
  std::string message;
  std::vector<std::string> listing;
};

// Adds a long input to the files of the base fixture. Its 1920000 samples at one per block make as
// many blocks, which gives the test time to see the partial output and send a signal. The tests
// take their listing after SetUp, so the long file belongs to the folder they expect back.
class InterruptedRenderTest : public RenderErrorTest {
 protected:
  void SetUp() override {
    RenderErrorTest::SetUp();
    // Four minutes at 8 kHz in blocks of one sample: long enough to be caught while streaming.
    write_audio(file("long.wav"), {std::vector<double>(8000 * 240, 0.25), 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16});
  }

  // The signals go one after the other, the last one expected to end the run.
  StoppedRender stop_while_streaming(std::initializer_list<int> signals) {
    const pid_t tool =
        start({"--block", "1", "--plot", file("plot.png"), file("long.wav"), file("out.wav")}, file("err.txt"));
    EXPECT_GT(tool, 0);
    // kill with a process id of 0 or -1 would signal the test's own process group or every process
    // it may reach, so the function must not go on.
    if (tool <= 0) return {};
    // The audio output gets its header when streaming starts.
    const auto streaming = [&] {
      // Matched by its start because the rest of the name is not fixed. The size has to be above
      // zero: an empty file exists before streaming begins.
      for (const auto& entry : std::filesystem::directory_iterator(file("")))
        if (entry.path().filename().string().starts_with(".out.wav.partial-") && entry.file_size() > 0) return true;
      return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Polls every 5 ms and gives up at the deadline, so a tool that fails early cannot hang the
    // test here.
    while (!streaming() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Looks once more, which tells a loop that ended on success from one that ran out of time.
    EXPECT_TRUE(streaming());
    for (const int signal : signals) kill(tool, signal);
    StoppedRender stopped;
    // No deadline here, so a tool that ignored all the signals would keep the test waiting.
    stopped.exit_code = wait_for_exit(tool);
    std::ifstream err(file("err.txt"));
    std::getline(err, stopped.message);
    // Has to go before the listing is taken, or the listing would differ from the one the test
    // made before the run.
    std::filesystem::remove(file("err.txt"));
    stopped.listing = folder_listing();
    return stopped;
  }
};

// Ctrl-C in the middle of a long render: the conventional exit code, and the
// partial output is gone.
TEST_F(InterruptedRenderTest, AnInterruptedRenderExitsWith130AndRemovesItsPartialOutput) {
  const std::vector<std::string> before = folder_listing();
  const StoppedRender stopped = stop_while_streaming({SIGINT});
  // The shell's convention is 128 plus the signal's number, and SIGINT is 2.
  EXPECT_EQ(stopped.exit_code, 130);
  EXPECT_EQ(stopped.message, "tamblor-render: interrupted; no output written");
  EXPECT_EQ(stopped.listing, before);
}

// A closed terminal, a reader that went away, a kill or a timer: whatever
// signal ends the run, the shell's exit code and no partial output.
TEST_F(InterruptedRenderTest, EverySignalThatEndsTheRunRemovesThePartialOutput) {
  const std::vector<std::string> before = folder_listing();
  // Each signal gets a run of its own. One listing serves them all, since each run has to leave
  // the folder as it found it.
  for (const int signal : {SIGHUP, SIGPIPE, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU}) {
    const StoppedRender stopped = stop_while_streaming({signal});
    // For SIGTERM, number 15, this is 143.
    EXPECT_EQ(stopped.exit_code, 128 + signal) << strsignal(signal);
    EXPECT_EQ(stopped.message, "tamblor-render: interrupted; no output written") << strsignal(signal);
    EXPECT_EQ(stopped.listing, before) << strsignal(signal);
  }
}

// Started under nohup, the render outlives its terminal.
TEST_F(InterruptedRenderTest, AHangUpThatWasIgnoredAtTheStartStaysIgnored) {
  const std::vector<std::string> before = folder_listing();
  // An ignored signal stays ignored across fork and exec, so setting it in the test process before
  // the start hands it to the tool, as nohup does.
  const auto inherited = std::signal(SIGHUP, SIG_IGN);
  // The hang-up goes first. Had it ended the run, the exit code would be 129 and not the 130 of
  // the interrupt that follows.
  const StoppedRender stopped = stop_while_streaming({SIGHUP, SIGINT});
  // Put back, or tools started later from this process would inherit the ignored hang-up too.
  std::signal(SIGHUP, inherited);
  EXPECT_EQ(stopped.exit_code, 130);
  EXPECT_EQ(stopped.listing, before);
}

// At the highest rate taken, with the slowest detector, setting up the eight
// channels' instances takes seconds of work before the first block: a signal
// must act within it, not after it.
TEST_F(InterruptedRenderTest, ASignalWhileTheInstancesSettleActsWithinAFractionOfASecond) {
  // Exactly the highest rate accepted. With 1000 frames there is little to stream, so nearly all
  // the time goes into the setup.
  write_wav_claiming(file("fast.wav"), 10000000, 8, 1000);
  const std::vector<std::string> before = folder_listing();
  const pid_t tool =
      start({"--set", "Power=100", "--set", "Attack=100", "--set", "Release=100", file("fast.wav"), file("out.wav")},
            file("err.txt"));
  ASSERT_GT(tool, 0);
  // The outputs are created, empty, before the instances settle.
  const auto setting_up = [&] {
    // Unlike the check for streaming, this takes an empty file as enough, since the header is not
    // written yet at this stage.
    for (const auto& entry : std::filesystem::directory_iterator(file("")))
      if (entry.path().filename().string().starts_with(".out.wav.partial-")) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!setting_up() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(setting_up());
  kill(tool, SIGINT);
  // When the deadline passes the result is empty and so not equal to 130: a late exit fails just
  // as a wrong code does.
  EXPECT_EQ(wait_for_exit(tool, std::chrono::steady_clock::now() + std::chrono::seconds(3)), 130);
  std::filesystem::remove(file("err.txt"));
  EXPECT_EQ(folder_listing(), before);
}

}  // namespace
}  // namespace tamblor::render::testing
