/*
 * Reads and writes audio through libsndfile as interleaved doubles, turning each failure into a
 * RenderError that names the path. The reader checks the header once in its constructor, so read
 * can divide by the channel count. The writer decides at construction whether its format clips,
 * and write counts the samples over full scale before handing the block on. Call close after the
 * last write: it gives up the handle and is where a failed close gets reported.
 */
#include "tools/render/AudioFile.h"

#include <cmath>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

// Integer encodings have a full scale, beyond which samples clip.
bool holds_integers(int sndfile_format) {
  const int subtype = sndfile_format & SF_FORMAT_SUBMASK;
  // Float and double subtypes can hold values beyond 1.0, so nothing is counted as clipped for
  // them or for the lossy encodings.
  return !is_lossy_encoding(sndfile_format) && subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

}  // namespace

bool is_lossy_encoding(int sndfile_format) {
  switch (sndfile_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
      return true;
    default:
      return false;
  }
}

AudioReader::AudioReader(const std::filesystem::path& path) : path_(path) {
  SF_INFO info{};
  file_.reset(sf_open(path.c_str(), SFM_READ, &info));
  // No handle exists after a failed open, so the null argument asks libsndfile for its last open
  // error.
  if (!file_) throw RenderError("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    throw RenderError("cannot read " + path.string() + ": no audio channels");
  if (info.frames < 1) throw RenderError("cannot read " + path.string() + ": the file holds no samples");
  format_ = {info.format, info.samplerate, info.channels};
  frames_ = info.frames;
}

std::size_t AudioReader::read(std::span<double> interleaved) {
  // A remainder smaller than a frame is left untouched: 1025 values at 2 channels ask for 512
  // frames.
  const auto wanted = static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(format_.channels));
  const sf_count_t frames = sf_readf_double(file_.get(), interleaved.data(), wanted);
  // A short count is also the normal end of the file, so the error state decides.
  if (sf_error(file_.get()) != SF_ERR_NO_ERROR)
    throw RenderError("cannot read " + path_.string() + ": " + sf_strerror(file_.get()));
  return frames > 0 ? static_cast<std::size_t>(frames) : 0;
}

AudioWriter::AudioWriter(const std::filesystem::path& path, const AudioFileFormat& format)
    : path_(path), channels_(format.channels), clips_(holds_integers(format.sndfile_format)) {
  SF_INFO info{};
  info.format = format.sndfile_format;
  info.channels = format.channels;
  info.samplerate = format.sample_rate;
  file_.reset(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file_) throw RenderError("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  sf_command(file_.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk of float files carries the time of writing; without it the
  // same render gives the same bytes.
  sf_command(file_.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

void AudioWriter::write(std::span<const double> interleaved) {
  if (clips_) {
    for (const double sample : interleaved) {
      const double magnitude = std::abs(sample);
      // Exactly 1.0 does not count, and the negated test makes NaN skip as well.
      if (!(magnitude > 1.0)) continue;
      ++clipping_.samples;
      clipping_.peak = std::max(clipping_.peak, magnitude);
    }
  }
  const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels_));
  if (sf_writef_double(file_.get(), interleaved.data(), frames) != frames)
    throw RenderError("cannot write " + path_.string() + ": " + sf_strerror(file_.get()));
}

void AudioWriter::close() {
  // Releasing first keeps the destructor from closing the file again.
  if (sf_close(file_.release()) != 0) throw RenderError("cannot write " + path_.string() + ": closing failed");
}

}  // namespace tamblor::render
