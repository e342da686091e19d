/*
 * Picks a container from a small table, by the requested name or else by the output's extension,
 * and then an encoding for it. Lookups skip the containers that libsndfile cannot write here, so a
 * format it lacks is reported just like an unknown one. The encoding is tried against libsndfile
 * with the render's own rate and channel count before the input's encoding or float samples are
 * accepted.
 */
#include "tools/render/OutputFormat.h"

#include <algorithm>
#include <cctype>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

struct Container {
  const char* name;  // for --format, and the first extension
  std::initializer_list<const char*> extensions;
  int major;
  int usual_subtype;
};

// Ogg Vorbis and Opus share a major format and differ only in the usual subtype, so a container is
// identified by both together.
const Container kContainers[] = {
    {"wav", {".wav", ".wave"}, SF_FORMAT_WAV, SF_FORMAT_PCM_24},
    {"flac", {".flac"}, SF_FORMAT_FLAC, SF_FORMAT_PCM_24},
    {"aiff", {".aiff", ".aif", ".aifc"}, SF_FORMAT_AIFF, SF_FORMAT_PCM_24},
    {"ogg", {".ogg", ".oga"}, SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {"opus", {".opus"}, SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {"mp3", {".mp3"}, SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
};
constexpr const char* kFloatFormat = "float";

// Asks libsndfile about the combination without opening a file.
bool writable(int sndfile_format, int sample_rate, int channels) {
  SF_INFO info{};
  info.format = sndfile_format;
  info.channels = channels;
  info.samplerate = sample_rate;
  return sf_format_check(&info) != 0;
}

// A probe for the codec, not for the render's settings: 48000 Hz is among the few rates Opus
// accepts, so mono at that rate does not rule it out.
bool installed(const Container& container) { return writable(container.major | container.usual_subtype, 48000, 1); }

std::string lowercase(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

const Container* by_extension(const std::filesystem::path& output) {
  // The extension keeps its dot, as in the table: "Mix.WAV" gives ".wav".
  const std::string extension = lowercase(output.extension().string());
  for (const Container& container : kContainers)
    for (const char* name : container.extensions)
      if (extension == name && installed(container)) return &container;
  return nullptr;
}

const Container* by_name(const std::string& name) {
  const std::string wanted = lowercase(name);
  for (const Container& container : kContainers)
    if (wanted == container.name && installed(container)) return &container;
  return nullptr;
}

std::string supported_names() {
  std::string names;
  for (const Container& container : kContainers)
    if (installed(container)) names += std::string(names.empty() ? "" : ", ") + container.name;
  // Float is listed apart because it names a sample encoding, not a container.
  return names + ", " + kFloatFormat;
}

}  // namespace

std::string supported_extensions() {
  std::string list;
  for (const Container& container : kContainers)
    if (installed(container)) list += std::string(list.empty() ? "" : ", ") + *container.extensions.begin();
  return list;
}

AudioFileFormat choose_output_format(const std::filesystem::path& output, const OutputRequest& request,
                                     const AudioFileFormat& input, int channels) {
  bool float_samples = request.float_samples;
  const Container* container = nullptr;
  // Float as a format name means a WAV file with float samples, whatever the output's extension.
  if (request.format && lowercase(*request.format) == kFloatFormat) {
    float_samples = true;
    container = by_name("wav");
  } else if (request.format) {
    container = by_name(*request.format);
    if (container == nullptr) throw RenderError("--format " + *request.format + " is not one of " + supported_names());
  } else {
    container = by_extension(output);
    if (container == nullptr)
      throw RenderError("cannot tell the format of " + output.string() + " from its extension; use one of " +
                        supported_extensions() + " or --format");
  }

  AudioFileFormat format{0, input.sample_rate, channels};
  if (float_samples) {
    // An explicit wish for float is refused when the container cannot hold it, never replaced by
    // another encoding.
    format.sndfile_format = container->major | SF_FORMAT_FLOAT;
    if (!writable(format.sndfile_format, format.sample_rate, channels))
      throw RenderError(std::string(container->name) + " files cannot hold float samples; use wav or aiff");
    return format;
  }
  // PCM and float encodings carry over between WAV, AIFF and FLAC; the lossy
  // containers take their own codec.
  format.sndfile_format = container->major | (input.sndfile_format & SF_FORMAT_SUBMASK);
  // A 16-bit WAV input stays 16-bit in FLAC. A float input does not fit FLAC, fails the check and
  // becomes 24-bit.
  if (container->usual_subtype != SF_FORMAT_PCM_24 || is_lossy_encoding(input.sndfile_format) ||
      !writable(format.sndfile_format, format.sample_rate, channels))
    format.sndfile_format = container->major | container->usual_subtype;
  return format;
}

}  // namespace tamblor::render
