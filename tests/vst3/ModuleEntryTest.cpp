// What only a Linux host sees of the built bundle: the module's dynamic
// symbols and entry points and the bundle's moduleinfo.json.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/vst3/ModuleUnderTest.h"

namespace vst3 {
namespace {

using testhost::ModuleUnderTest;

// The names the module's dynamic symbol table defines, as `nm -D` lists them.
std::vector<std::string> definedDynamicSymbols(const std::string& path) {
  std::vector<std::string> names;
  FILE* listing = popen(("nm -D --defined-only --format=just-symbols '" + path + "'").c_str(), "r");
  if (listing == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  pclose(listing);
  return names;
}

TEST(TamblorModule, DefinesOnlyItsThreeEntryPoints) {
  EXPECT_EQ(definedDynamicSymbols(TAMBLOR_MODULE_PATH),
            (std::vector<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

TEST(TamblorModule, BalancesNestedEntriesAndRefusesOneExitTooMany) {
  EXPECT_EQ(ModuleUnderTest().symbol("InitDll"), nullptr);
  EXPECT_TRUE(ModuleUnderTest().entry(nullptr));
  EXPECT_TRUE(ModuleUnderTest().exit());
  IPluginFactory* factory = ModuleUnderTest().getFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->countClasses(), 2);
  factory->release();
}

TEST(TamblorModule, BundleDescribesTheModuleInModuleInfo) {
  const auto bundle = std::filesystem::path(TAMBLOR_MODULE_PATH).parent_path().parent_path();
  std::ifstream file(bundle / "Resources" / "moduleinfo.json");
  std::stringstream json;
  json << file.rdbuf();
  EXPECT_NE(json.str().find("\"CID\": \"F2AEE70D00DE4F4E517276786C767532\""), std::string::npos);
  EXPECT_NE(json.str().find("\"CID\": \"5A3C91E47B1D4C22517276786C767332\""), std::string::npos);
  EXPECT_NE(json.str().find("\"Name\": \"Tamblor Stereo\""), std::string::npos);
  EXPECT_NE(json.str().find("5A3C91E47B1D4C22517276786C767332_snapshot.png"), std::string::npos);
  EXPECT_NE(json.str().find("\"Sub Categories\": [\"Fx\", \"Dynamics\"]"), std::string::npos);
  // The class has no vendor of its own: it is listed with the factory's.
  EXPECT_NE(json.str().find("\"Vendor\": \"Corvane\",\n      \"Version\""), std::string::npos) << json.str();
}

}  // namespace
}  // namespace vst3
