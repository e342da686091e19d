/*
 * Drives a command-line program from test cases and moves audio between sample vectors and sound
 * files. SetUp gives the running test an empty folder, and TearDown deletes it with whatever the
 * test wrote there. A run either goes through the shell and blocks until its exit code and both
 * output streams are collected, or is spawned directly and handed back as a process id, which the
 * caller must then pass to one of the wait_for_exit functions. render joins the blocking run to
 * read_audio, so a test can compare samples at once.
 */
#include "tests/tools/RenderToolFixture.h"

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>

namespace tamblor::render::testing {
namespace {

// Inside single quotes the shell leaves everything alone but the quote itself, so that one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream stream(path);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace

void RenderToolTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test and process id together keep tests that run in parallel processes out of each
  // other's folders.
  folder_ = std::filesystem::temp_directory_path() / ("tamblor-render-" + std::string(test->test_suite_name()) + "-" +
                                                      test->name() + "-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an interrupted run could carry the same name and
  // add its files to folder_listing.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

void RenderToolTest::TearDown() { std::filesystem::remove_all(folder_); }

ToolRun RenderToolTest::run(const std::vector<std::string>& arguments) const {
  return run_program(TAMBLOR_RENDER_TOOL, arguments);
}

ToolRun RenderToolTest::run_program(const std::string& program, const std::vector<std::string>& arguments) const {
  const std::filesystem::path out = folder_ / ".tool-stdout";
  const std::filesystem::path err = folder_ / ".tool-stderr";
  std::string command = quoted(program);
  for (const std::string& argument : arguments) {
    command += ' ';
    command += quoted(argument);
  }
  command += " >";
  command += quoted(out.string());
  command += " 2>";
  command += quoted(err.string());
  command += " </dev/null";
  const int status = std::system(command.c_str());
  ToolRun result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_text(out);
  result.err = read_text(err);
  // Both capture files live in the test's folder and must be gone before a test calls
  // folder_listing.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

pid_t RenderToolTest::start(const std::vector<std::string>& arguments, const std::filesystem::path& err) const {
  std::vector<std::string> words{TAMBLOR_RENDER_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers refer into words, which must stay unchanged until the spawn call returns; the
  // null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t process = -1;
  // No shell stands between, so the process id is the tool's own and a signal sent to it reaches
  // the tool.
  EXPECT_EQ(posix_spawn(&process, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return process;
}

int RenderToolTest::wait_for_exit(pid_t process) {
  int status = 0;
  if (waitpid(process, &status, 0) != process) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls every 5 ms. The clock is read only after a poll found the process still running, so one
// that has already ended reports its code even past the deadline.
std::optional<int> RenderToolTest::wait_for_exit(pid_t process, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  while (waitpid(process, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(process, SIGKILL);
      // Collects the killed process, which would otherwise stay behind as a zombie.
      waitpid(process, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<double> RenderToolTest::render(const std::vector<std::string>& arguments) const {
  const ToolRun result = run(arguments);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The output path must be the last argument.
  return read_audio(arguments.back()).samples;
}

std::vector<std::string> RenderToolTest::folder_listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
  // Directory iteration has no specified order; sorting lets tests compare whole listings.
  std::sort(names.begin(), names.end());
  return names;
}

void RenderToolTest::write_audio(const std::filesystem::path& path, const Audio& audio) {
  SF_INFO info{};
  info.channels = audio.channels;
  info.samplerate = audio.sample_rate;
  info.format = audio.format != 0 ? audio.format : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // Counts whole frames: 38400 stereo samples are 19200 frames.
  const auto frames = static_cast<sf_count_t>(audio.samples.size() / static_cast<std::size_t>(audio.channels));
  EXPECT_EQ(sf_writef_double(file, audio.samples.data(), frames), frames);
  sf_close(file);
}

Audio RenderToolTest::read_audio(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Audio audio;
  // A fatal assertion cannot be used in a function that returns a value, so the null case returns
  // an empty Audio by hand.
  EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  if (file == nullptr) return audio;
  audio.channels = info.channels;
  audio.sample_rate = info.samplerate;
  audio.format = info.format;
  audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_double(file, audio.samples.data(), info.frames);
  sf_close(file);
  return audio;
}

std::vector<std::uint8_t> RenderToolTest::read_bytes(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<double> decaying_tone() {
  std::vector<double> samples(19200);
  // A fixed seed makes the signal identical in every call. The top 24 bits of each step give a
  // value from 0 up to 1, which becomes noise within 0.001 of zero.
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / 48000.0;
    noise = noise * 1664525u + 1013904223u;
    const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.002;
    // Stored as floats in the files, so round here and every precision sees the same input.
    samples[i] = static_cast<float>(0.8 * std::exp(-t * 12.0) * std::sin(2 * std::numbers::pi * 330.0 * t) + hiss);
  }
  return samples;
}

}  // namespace tamblor::render::testing
