/*
 * Restores the state file, if one is given, and only then resolves the request, so resolve_request
 * works on the plug-in as the restore left it.
 */
#include "tools/render/StartingValues.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

std::vector<std::uint8_t> read_state_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw RenderError("cannot read " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw RenderError("cannot read " + path);
  return bytes;
}

}  // namespace

void apply_starting_values(const RenderOptions& options, PluginInstance& plugin, const ParameterCatalog& catalog,
                           ParameterRequest& request) {
  if (options.state_file) {
    const std::vector<std::uint8_t> state = read_state_file(*options.state_file);
    // The plug-in's own saved state supplies the expected size, so no length is fixed here. A file
    // one byte short or long is refused before restore_state is called.
    const std::size_t expected = plugin.save_state().size();
    if (state.size() != expected)
      throw RenderError("state file " + *options.state_file + " has " + std::to_string(state.size()) +
                        " bytes; the plug-in's state has " + std::to_string(expected));
    plugin.restore_state(state);
  }
  // Runs with or without a state file; without one, the plug-in's present values are the start.
  resolve_request(options, catalog, plugin.controller(), request);
}

}  // namespace tamblor::render
