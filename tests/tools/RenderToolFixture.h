// Runs the built tamblor-render in a fresh folder, with audio files made and
// read through libsndfile.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamblor::render::testing {

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct Audio {
  std::vector<double> samples;  // interleaved
  int channels = 1;
  int sample_rate = 48000;
  int format = 0;
};

class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path file(const std::string& name) const { return folder_ / name; }
  // tamblor-render with these arguments.
  ToolRun run(const std::vector<std::string>& arguments) const;
  ToolRun run_program(const std::string& program, const std::vector<std::string>& arguments) const;
  // Starts tamblor-render without waiting, its standard error to `err`.
  pid_t start(const std::vector<std::string>& arguments, const std::filesystem::path& err) const;
  // The exit code of a started run; -1 when a signal ended it.
  static int wait_for_exit(pid_t process);
  // The same, or nullopt (and the run killed) when it has not ended by the deadline.
  static std::optional<int> wait_for_exit(pid_t process, std::chrono::steady_clock::time_point deadline);
  // Runs and expects success; the output's samples.
  std::vector<double> render(const std::vector<std::string>& arguments) const;
  std::vector<std::string> folder_listing() const;

  static void write_audio(const std::filesystem::path& path, const Audio& audio);
  static Audio read_audio(const std::filesystem::path& path);
  static std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

 private:
  std::filesystem::path folder_;
};

// A 0.4 s test signal at 48 kHz: a tone burst that decays into quiet noise.
std::vector<double> decaying_tone();

}  // namespace tamblor::render::testing
