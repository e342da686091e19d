// tools/windows/apt-sources.sh on simulated machines: the deb-src entries it
// derives from either apt layout, checked by apt itself, and the machine's
// own configuration left as it was.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/tools/RenderToolFixture.h"

namespace tamblor::render::testing {
namespace {

// Three stanzas with different fates: the first offers binaries alone and must gain a deb-src twin
// for its two suites, the second already lists deb-src and must come out as deb-src alone, and the
// third is switched off by "Enabled: no" and must yield nothing.
constexpr const char* kDebianSources = R"(Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Enabled: no
)";

// An archive outside Debian's. It must not reach the generated configuration, and on its own it
// makes a machine with no bookworm entry.
constexpr const char* kThirdPartySources = R"(Types: deb
URIs: https://deb.example.org/node_20.x
Suites: nodistro
Components: main
)";

// The first deb line and the deb-src line below it must merge into one entry. The bracketed
// options must survive, the indented line must be recognised, and the last line must be passed
// over although its suite name contains "bookworm".
constexpr const char* kClassicList = R"(# the installer's entries
deb http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
  deb http://deb.debian.org/debian bookworm-updates main
deb https://apt.example.org/apt cloud-sdk-bookworm main
)";

// A file that cannot be opened gives an empty string, so a missing output shows up as a text
// mismatch in the caller.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream stream(path);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Replaces an existing file. The temporary stream is closed at the end of its statement, so the
// text is written out before a script reads it.
void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Every file below `folder` with its contents.
std::string snapshot(const std::filesystem::path& folder) {
  std::string listing;
  // Folders add their path with no contents, so an added, removed, renamed or edited entry changes
  // the result; permissions and timestamps do not.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    listing += entry.path().string() + "\n" + (entry.is_regular_file() ? read_text(entry.path()) : "") + "\n";
  return listing;
}

class AptSourcesTest : public RenderToolTest {
 protected:
  ToolRun generate() const { return run_program(TAMBLOR_APT_SOURCES_SCRIPT, {file("root"), file("apt")}); }
  // What apt would fetch on `update` with the generated configuration, or its error.
  ToolRun planned_fetches() const {
    // With --print-uris, apt-get lists the URIs instead of fetching them, while still parsing the
    // configuration.
    return run_program("apt-get", {"-c", file("apt/apt.conf"), "--print-uris", "update"});
  }
};

TEST_F(AptSourcesTest, BothLayoutsGiveSourceEntriesForTheBookwormArchivesOnly) {
  struct Case {
    const char* layout;
    std::vector<std::pair<std::string, std::string>> files;  // below the root's etc/apt
    std::string generated_file;                              // below the output folder
    std::string generated;
    std::vector<std::string> sources_indexes;
  };
  // The .disabled file repeats valid Debian stanzas under an extension that must be ignored. The
  // expected indexes are suites times components: for deb822, 2 x 1 from the main archive plus 1 x
  // 2 from security makes 4.
  const Case cases[] = {
      {"deb822",
       {{"sources.list.d/debian.sources", kDebianSources},
        {"sources.list.d/node.sources", kThirdPartySources},
        {"sources.list.d/old.sources.disabled", kDebianSources}},
       "sources.list.d/debian-sources.sources",
       "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\n"
       "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
       "Types: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\n"
       "Components: main contrib\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n",
       {"debian/dists/bookworm/main/source/Sources", "debian/dists/bookworm-updates/main/source/Sources",
        "debian-security/dists/bookworm-security/main/source/Sources",
        "debian-security/dists/bookworm-security/contrib/source/Sources"}},
      {"classic",
       {{"sources.list", kClassicList}},
       "sources.list",
       "deb-src http://deb.debian.org/debian bookworm main\n"
       "deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
       "http://deb.debian.org/debian-security bookworm-security main\n"
       "deb-src http://deb.debian.org/debian bookworm-updates main\n",
       {"debian/dists/bookworm/main/source/Sources", "debian/dists/bookworm-updates/main/source/Sources",
        "debian-security/dists/bookworm-security/main/source/Sources"}},
  };
  for (const Case& c : cases) {
    // Both folders start empty for each layout; otherwise the deb822 files would still be there
    // when the classic list is tried.
    std::filesystem::remove_all(file("root"));
    std::filesystem::remove_all(file("apt"));
    for (const auto& [name, text] : c.files) write_text(file("root/etc/apt") / name, text);
    const std::string machine_before = snapshot(file("root"));

    const ToolRun result = generate();
    ASSERT_EQ(result.exit_code, 0) << c.layout << ": " << result.err;
    // The path and a newline are the whole of stdout, so a caller can pass the output straight to
    // apt-get -c.
    EXPECT_EQ(result.out, file("apt/apt.conf").string() + "\n") << c.layout;
    EXPECT_EQ(read_text(file("apt") / c.generated_file), c.generated) << c.layout;
    EXPECT_EQ(snapshot(file("root")), machine_before) << c.layout << ": the machine's apt was changed";

    // apt reads the private configuration alone, without conflicts.
    const ToolRun plan = planned_fetches();
    ASSERT_EQ(plan.exit_code, 0) << c.layout << ": " << plan.err;
    // apt reports an entry configured twice as a warning and still exits with 0, so the exit code
    // alone would miss it.
    EXPECT_EQ(plan.err, "") << c.layout;
    std::size_t indexes = 0;
    // Counting the indexes catches extra ones, which the search for each expected index further
    // down would not notice.
    for (std::size_t at = plan.out.find("/source/Sources"); at != std::string::npos;
         at = plan.out.find("/source/Sources", at + 1))
      ++indexes;
    EXPECT_EQ(indexes, c.sources_indexes.size()) << c.layout << ":\n" << plan.out;
    for (const std::string& index : c.sources_indexes)
      EXPECT_NE(plan.out.find("http://deb.debian.org/" + index), std::string::npos) << c.layout << ": " << index;
    // The suite of the disabled stanza; the next check covers the third-party hosts of both
    // layouts.
    EXPECT_EQ(plan.out.find("deb.debian.org/debian/dists/bookworm-backports"), std::string::npos) << c.layout;
    EXPECT_EQ(plan.out.find("example.org"), std::string::npos) << c.layout;
  }
}

TEST_F(AptSourcesTest, AMachineWithoutBookwormEntriesFailsWithoutLeavingAConfigurationAndCanBeRetried) {
  write_text(file("root/etc/apt/sources.list.d/node.sources"), kThirdPartySources);
  const ToolRun failed = generate();
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_NE(failed.err.find("no bookworm entry"), std::string::npos) << failed.err;
  EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
  // A configuration left by a failed run could be mistaken for a usable one.
  EXPECT_FALSE(std::filesystem::exists(file("apt/apt.conf")));

  // The output folder is deliberately not cleared here: the second run has to cope with whatever
  // the failed one left in it.
  write_text(file("root/etc/apt/sources.list"), kClassicList);
  const ToolRun retried = generate();
  ASSERT_EQ(retried.exit_code, 0) << retried.err;
  EXPECT_EQ(planned_fetches().exit_code, 0);
}

}  // namespace
}  // namespace tamblor::render::testing
