#include "tools/render/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr sf_count_t kFramesPerRead = 65536;

std::string lowercase_extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

int container_for_extension(const std::string& extension) {
  static const std::pair<const char*, int> kContainers[] = {
      {".wav", SF_FORMAT_WAV}, {".wave", SF_FORMAT_WAV}, {".flac", SF_FORMAT_FLAC},
      {".aif", SF_FORMAT_AIFF}, {".aiff", SF_FORMAT_AIFF}, {".aifc", SF_FORMAT_AIFF}};
  for (const auto& [name, container] : kContainers)
    if (extension == name) return container;
  return 0;
}

bool format_is_valid(int sndfile_format, int sample_rate) {
  SF_INFO info{};
  info.format = sndfile_format;
  info.channels = 1;
  info.samplerate = sample_rate;
  return sf_format_check(&info) != 0;
}

}  // namespace

MonoAudio read_first_channel(const std::filesystem::path& path) {
  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) throw RenderError("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    throw RenderError("cannot read " + path.string() + ": no audio channels");
  MonoAudio audio;
  audio.format = {info.format, info.samplerate, info.channels};
  audio.samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)));
  std::vector<double> interleaved(static_cast<std::size_t>(kFramesPerRead * info.channels));
  for (;;) {
    const sf_count_t frames = sf_readf_double(file.get(), interleaved.data(), kFramesPerRead);
    if (frames <= 0) break;
    for (sf_count_t frame = 0; frame < frames; ++frame)
      audio.samples.push_back(interleaved[static_cast<std::size_t>(frame * info.channels)]);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    throw RenderError("cannot read " + path.string() + ": " + sf_strerror(file.get()));
  if (audio.samples.empty()) throw RenderError("cannot read " + path.string() + ": the file holds no samples");
  return audio;
}

AudioFileFormat output_format_for(const std::filesystem::path& output, const AudioFileFormat& input) {
  AudioFileFormat format{input.sndfile_format, input.sample_rate, 1};
  const int container = container_for_extension(lowercase_extension(output));
  if (container == 0 || container == (input.sndfile_format & SF_FORMAT_TYPEMASK)) return format;
  format.sndfile_format = container | (input.sndfile_format & SF_FORMAT_SUBMASK);
  if (!format_is_valid(format.sndfile_format, format.sample_rate)) format.sndfile_format = container | SF_FORMAT_PCM_24;
  return format;
}

void write_mono(const std::filesystem::path& path, const std::vector<double>& samples, const AudioFileFormat& format) {
  SF_INFO info{};
  info.format = format.sndfile_format;
  info.channels = 1;
  info.samplerate = format.sample_rate;
  SndfileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) throw RenderError("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk of float files carries the time of writing; without it the
  // same render gives the same bytes.
  sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  const auto count = static_cast<sf_count_t>(samples.size());
  if (sf_writef_double(file.get(), samples.data(), count) != count)
    throw RenderError("cannot write " + path.string() + ": " + sf_strerror(file.get()));
  if (sf_close(file.release()) != 0) throw RenderError("cannot write " + path.string() + ": closing failed");
}

}  // namespace tamblor::render
