// Any bytes as the input file of tamblor-render, read as the tool reads it:
// through its reader on libsndfile, which tells the format from the bytes
// (WAV, AIFF, FLAC, Ogg, CAF, ...), then block by block to the end. A file
// it cannot take is refused with a RenderError; nothing else may happen.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tools/render/AudioFile.h"
#include "tools/render/RenderError.h"

namespace tamblor::fuzz {
namespace {

constexpr std::size_t kBlockFrames = 512;
// Compressed formats could unpack a small input into a long file.
constexpr std::int64_t kLongestRead = 1 << 20;

// A file in memory with a path, rewritten for every input.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(memfd_create("fuzzed-input", 0)) { TAMBLOR_FUZZ_CHECK(descriptor_ >= 0, "a memory file"); }
  ~MemoryFile() { close(descriptor_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::string Hold(const std::uint8_t* data, std::size_t size) {
    TAMBLOR_FUZZ_CHECK(ftruncate(descriptor_, 0) == 0, "the memory file empties");
    std::size_t written = 0;
    while (written < size) {
      const ssize_t count = pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
      TAMBLOR_FUZZ_CHECK(count > 0, "the memory file takes the input");
      written += static_cast<std::size_t>(count);
    }
    return "/proc/self/fd/" + std::to_string(descriptor_);
  }

 private:
  int descriptor_;
};

}  // namespace

void RunSoundFileInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file;
  const std::string path = file.Hold(data, size);
  try {
    render::AudioReader reader(path);
    const render::AudioFileFormat& format = reader.format();
    TAMBLOR_FUZZ_CHECK(format.channels >= 1 && format.sample_rate >= 1 && reader.frames() >= 1,
                       "a file the reader takes has channels, a rate and samples");
    std::vector<double> block(kBlockFrames * static_cast<std::size_t>(format.channels));
    std::int64_t read = 0;
    while (read < kLongestRead) {
      const std::size_t frames = reader.read(block);
      TAMBLOR_FUZZ_CHECK(frames <= kBlockFrames, "a read stays within its block");
      if (frames == 0) break;
      read += static_cast<std::int64_t>(frames);
    }
  } catch (const render::RenderError&) {
    // The tool's answer to a file it cannot take.
  }
}

}  // namespace tamblor::fuzz
