// Reading and writing audio files through libsndfile, a block at a time.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace tamblor::render {

struct AudioFileFormat {
  int sndfile_format = 0;  // libsndfile's major format | subtype
  int sample_rate = 0;
  int channels = 0;
};

// Vorbis, Opus and MPEG: encodings of the lossy containers.
bool is_lossy_encoding(int sndfile_format);

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

class AudioReader {
 public:
  // Throws RenderError for a missing, unreadable or empty file.
  explicit AudioReader(const std::filesystem::path& path);

  const AudioFileFormat& format() const { return format_; }
  // The length the file's header gives.
  std::int64_t frames() const { return frames_; }
  // Fills `interleaved` with up to its size / channels frames; returns the
  // number of frames read, 0 at the end. Samples are in [-1, 1] for integer
  // formats. Throws RenderError.
  std::size_t read(std::span<double> interleaved);

 private:
  std::filesystem::path path_;
  std::unique_ptr<SNDFILE, SndfileCloser> file_;
  AudioFileFormat format_;
  std::int64_t frames_ = 0;
};

// Samples beyond full scale that an integer format had to clip.
struct Clipping {
  std::int64_t samples = 0;
  double peak = 0.0;  // the largest magnitude asked for
};

class AudioWriter {
 public:
  // Throws RenderError when the file cannot be created in that format.
  AudioWriter(const std::filesystem::path& path, const AudioFileFormat& format);

  // Whole frames, interleaved; integer formats clip instead of wrapping.
  void write(std::span<const double> interleaved);
  // Flushes and closes the file; throws RenderError when that fails.
  void close();
  const Clipping& clipping() const { return clipping_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<SNDFILE, SndfileCloser> file_;
  int channels_;
  bool clips_;
  Clipping clipping_;
};

}  // namespace tamblor::render
