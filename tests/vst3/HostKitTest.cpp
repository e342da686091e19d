// The host kit's own answers to a plug-in that misuses them, and a module
// that cannot be loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "vst3/host/LoadedModule.h"
#include "vst3/host/MemoryStream.h"

namespace vst3 {
namespace {

// Checks how the in-memory stream moves its one position, how it refuses bad calls, and that
// loading a missing module throws. Reading, writing and seeking share the position: after three
// bytes are written it stands at 3, and a seek to 1 leaves two bytes to read. A read at the end
// succeeds with a count of 0, so callers must look at the count and not at the result alone.
TEST(HostMemoryStream, ReadsBackWhatWasWrittenAndStopsAtTheEnd) {
  host::MemoryStream stream;
  unsigned char written[] = {1, 2, 3};
  std::int32_t count = 0;
  ASSERT_EQ(stream.write(written, 3, &count), kResultOk);
  EXPECT_EQ(count, 3);
  std::int64_t position = -1;
  ASSERT_EQ(stream.seek(1, kIBSeekSet, &position), kResultOk);
  EXPECT_EQ(position, 1);
  unsigned char read[4] = {};
  ASSERT_EQ(stream.read(read, 4, &count), kResultOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(read[0], 2);
  EXPECT_EQ(read[1], 3);
  ASSERT_EQ(stream.read(read, 4, &count), kResultOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream.bytes(), (std::vector<unsigned char>{1, 2, 3}));
}

TEST(HostMemoryStream, RefusesBadArgumentsAndStaysWhereItWas) {
  unsigned char byte = 0;
  std::int64_t answer = 0;
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so one signature serves all
    // rows and a row leaves unnamed what it does not use.
    tresult (*call)(host::MemoryStream&, unsigned char*, std::int64_t*);
  };
  const Case cases[] = {
      {"negative read", [](host::MemoryStream& s, unsigned char* b, std::int64_t*) { return s.read(b, -1, nullptr); }},
      {"read into null",
       [](host::MemoryStream& s, unsigned char*, std::int64_t*) { return s.read(nullptr, 1, nullptr); }},
      {"negative write",
       [](host::MemoryStream& s, unsigned char* b, std::int64_t*) { return s.write(b, -1, nullptr); }},
      {"write from null",
       [](host::MemoryStream& s, unsigned char*, std::int64_t*) { return s.write(nullptr, 1, nullptr); }},
      {"unknown seek mode", [](host::MemoryStream& s, unsigned char*, std::int64_t* r) { return s.seek(0, 7, r); }},
      {"before the start",
       [](host::MemoryStream& s, unsigned char*, std::int64_t* r) { return s.seek(-3, kIBSeekCur, r); }},
      {"past the largest",
       [](host::MemoryStream& s, unsigned char*, std::int64_t* r) {
         // The position is 1, so adding the largest 64-bit number would overflow. The stream has
         // to notice this before it adds.
         return s.seek(std::numeric_limits<std::int64_t>::max(), kIBSeekCur, r);
       }},
      {"tell into null", [](host::MemoryStream& s, unsigned char*, std::int64_t*) { return s.tell(nullptr); }},
  };
  for (const Case& c : cases) {
    // A fresh stream per row keeps one call from affecting the next. It starts at position 1, not
    // 0, so that a reset to the start would also be seen; the seek by -3 would lead to -2.
    host::MemoryStream stream(std::vector<unsigned char>{9, 8, 7});
    ASSERT_EQ(stream.seek(1, kIBSeekSet, nullptr), kResultOk);
    EXPECT_EQ(c.call(stream, &byte, &answer), kInvalidArgument) << c.name;
    std::int64_t position = -1;
    ASSERT_EQ(stream.tell(&position), kResultOk);
    EXPECT_EQ(position, 1) << c.name;
    EXPECT_EQ(stream.bytes(), (std::vector<unsigned char>{9, 8, 7})) << c.name;
  }
}

// Loading happens in the constructor, so a failure can be reported only by throwing and no
// half-loaded object remains.
TEST(HostLoadedModule, AMissingBinaryIsAnErrorNotACrash) {
  EXPECT_THROW(host::LoadedModule("no-such-folder/NoSuchModule.vst3"), std::runtime_error);
}

}  // namespace
}  // namespace vst3
