// Reading and writing audio files through libsndfile.
#pragma once

#include <filesystem>
#include <vector>

namespace tamblor::render {

struct AudioFileFormat {
  int sndfile_format = 0;  // libsndfile's major format | subtype
  int sample_rate = 0;
  int channels = 0;
};

// The first channel of a file, as doubles in [-1, 1] for integer formats.
struct MonoAudio {
  std::vector<double> samples;
  AudioFileFormat format;
};

// Throws RenderError for a missing, unreadable or empty file.
MonoAudio read_first_channel(const std::filesystem::path& path);

// The format for a mono output: the input's, unless the output's extension names
// another container, which then gets the input's subtype when it supports it.
AudioFileFormat output_format_for(const std::filesystem::path& output, const AudioFileFormat& input);

// Writes a mono file; clips integer formats instead of wrapping. Throws RenderError.
void write_mono(const std::filesystem::path& path, const std::vector<double>& samples, const AudioFileFormat& format);

}  // namespace tamblor::render
