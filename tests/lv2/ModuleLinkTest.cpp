// The LV2 plug-in's audio module shows no editor (its UI is a module of its
// own), so it links no X11, FreeType or libpng: a host loads it in a process
// without a display, or on a machine without those libraries, all the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What ldd prints for a module of the bundle; fails the test when ldd does.
std::string LinkedLibraries(const std::string& module) {
  const std::string command = "ldd '" TAMBLOR_LV2_BUNDLE "/" + module + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char chunk[4096];
  for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, read);
  EXPECT_EQ(pclose(pipe), 0) << output;
  return output;
}

TEST(Lv2Modules, OnlyTheUiLinksTheGraphicsLibraries) {
  const struct {
    const char* module;
    bool graphics;
  } cases[] = {{"Tamblor.so", false}, {"Tamblor_ui.so", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const std::string linked = LinkedLibraries(c.module);
    ASSERT_NE(linked.find("libc.so"), std::string::npos) << linked;
    for (const char* library : {"libX11.so", "libXext.so", "libfreetype.so", "libpng"})
      EXPECT_EQ(linked.find(library) != std::string::npos, c.graphics) << library << " in\n" << linked;
  }
}

}  // namespace
