/*
 * Writes the JSON by hand into a string stream. DescribeModule asks the factory about itself, then
 * about each class in index order; ClassInfo fetches a class record, WriteClass prints it and
 * WriteSnapshots adds the picture entry. The factory's character fields pass through FieldText,
 * which bounds them, and Quoted, which escapes them. Commas and indentation are spread over these
 * functions, so changing one means checking its neighbours.
 */
#include "tools/vst3-moduleinfo/ModuleInfoJson.h"

#include "vst3/bundle/ClassIdText.h"
#include "vst3/bundle/SnapshotPath.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tamblor::moduleinfo {
namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Stops at the array's end if no zero is found, so a completely filled field is read whole. The
// view points into the field, which must outlive it.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// Callers pass a masked flag word; a nonzero result converts to true.
std::string Flag(bool set) { return set ? "true" : "false"; }

// Fx|Dynamics gives two parts: the bar at 2 ends Fx and moves start to 3. A trailing bar gives a
// final empty part, and empty text gives no parts.
std::vector<std::string> SubCategories(std::string_view joined) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size() && !joined.empty()) {
    const std::size_t bar = joined.find('|', start);
    parts.emplace_back(joined.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Prefers the extended record. The plain one fills only four fields; with no factory2 the rest
// stay zero, so WriteClass prints empty texts and falls back to the factory's vendor.
vst3::PClassInfo2 ClassInfo(vst3::IPluginFactory& factory, vst3::IPluginFactory2* factory2, std::int32_t index) {
  vst3::PClassInfo2 info{};
  if (factory2 != nullptr && factory2->getClassInfo2(index, &info) == vst3::kResultOk) return info;
  vst3::PClassInfo plain{};
  if (factory.getClassInfo(index, &plain) != vst3::kResultOk)
    throw std::runtime_error("the factory describes no class " + std::to_string(index));
  std::memcpy(info.cid, plain.cid, sizeof info.cid);
  info.cardinality = plain.cardinality;
  std::memcpy(info.category, plain.category, sizeof info.category);
  std::memcpy(info.name, plain.name, sizeof info.name);
  return info;
}

void WriteSnapshots(std::ostringstream& json, const vst3::PClassInfo2& info, const std::filesystem::path& resources) {
  std::error_code error;
  // The error_code overload turns a failed lookup into false instead of an exception, so the class
  // then simply lists no picture.
  if (!std::filesystem::is_regular_file(resources / tamblor::bundle::SnapshotPath(info.cid), error)) {
    json << "[]";
    return;
  }
  json << "[\n"
       << "        {\n"
       << "          \"Scale Factor\": 1,\n"
       << "          \"Path\": " << Quoted(tamblor::bundle::SnapshotPathInBundle(info.cid)) << "\n"
       << "        }\n"
       << "      ]";
}

// A class without a vendor of its own is the factory's vendor's, as hosts
// read it.
void WriteClass(std::ostringstream& json, const vst3::PClassInfo2& info, std::string_view factoryVendor,
                const std::filesystem::path& resources) {
  const std::string_view vendor = FieldText(info.vendor).empty() ? factoryVendor : FieldText(info.vendor);
  json << "    {\n"
       << "      \"CID\": " << Quoted(tamblor::bundle::IdentifierText(info.cid)) << ",\n"
       << "      \"Category\": " << Quoted(FieldText(info.category)) << ",\n"
       << "      \"Name\": " << Quoted(FieldText(info.name)) << ",\n"
       << "      \"Vendor\": " << Quoted(vendor) << ",\n"
       << "      \"Version\": " << Quoted(FieldText(info.version)) << ",\n"
       << "      \"SDKVersion\": " << Quoted(FieldText(info.sdkVersion)) << ",\n"
       << "      \"Sub Categories\": [";
  const std::vector<std::string> parts = SubCategories(FieldText(info.subCategories));
  for (std::size_t i = 0; i < parts.size(); ++i) json << (i == 0 ? "" : ", ") << Quoted(parts[i]);
  json << "],\n"
       << "      \"Class Flags\": " << info.classFlags << ",\n"
       << "      \"Cardinality\": " << info.cardinality << ",\n"
       << "      \"Snapshots\": ";
  WriteSnapshots(json, info, resources);
  // No newline follows, because DescribeModule puts the comma directly after the brace.
  json << "\n    }";
}

}  // namespace

std::string DescribeModule(vst3::IPluginFactory& factory, const std::string& name, const std::string& version,
                           const std::filesystem::path& resources) {
  vst3::PFactoryInfo factoryInfo{};
  if (factory.getFactoryInfo(&factoryInfo) != vst3::kResultOk)
    throw std::runtime_error("the factory gives no factory information");
  vst3::IPluginFactory2* factory2 = nullptr;
  // A refused interface leaves factory2 null, which selects the plain path in ClassInfo and skips
  // the releases below.
  if (factory.queryInterface(vst3::IPluginFactory2::iid.bytes, reinterpret_cast<void**>(&factory2)) != vst3::kResultOk)
    factory2 = nullptr;

  std::ostringstream json;
  json << "{\n"
       << "  \"Name\": " << Quoted(name) << ",\n"
       << "  \"Version\": " << Quoted(version) << ",\n"
       << "  \"Factory Info\": {\n"
       << "    \"Vendor\": " << Quoted(FieldText(factoryInfo.vendor)) << ",\n"
       << "    \"URL\": " << Quoted(FieldText(factoryInfo.url)) << ",\n"
       << "    \"E-Mail\": " << Quoted(FieldText(factoryInfo.email)) << ",\n"
       << "    \"Flags\": {\n"
       << "      \"Unicode\": " << Flag(factoryInfo.flags & vst3::kFactoryUnicode) << ",\n"
       << "      \"Classes Discardable\": " << Flag(factoryInfo.flags & vst3::kFactoryClassesDiscardable) << ",\n"
       << "      \"Component Non Discardable\": " << Flag(factoryInfo.flags & vst3::kFactoryComponentNonDiscardable)
       << "\n"
       << "    }\n"
       << "  },\n"
       << "  \"Classes\": [\n";
  // ClassInfo can throw, and the reference from queryInterface must be given back on that path
  // too.
  try {
    const std::int32_t count = factory.countClasses();
    for (std::int32_t index = 0; index < count; ++index) {
      // The separator goes before each class but the first, so the array never ends in a comma.
      if (index > 0) json << ",\n";
      WriteClass(json, ClassInfo(factory, factory2, index), FieldText(factoryInfo.vendor), resources);
    }
  } catch (...) {
    if (factory2 != nullptr) factory2->release();
    throw;
  }
  if (factory2 != nullptr) factory2->release();
  json << "\n  ]\n}\n";
  return json.str();
}

}  // namespace tamblor::moduleinfo
