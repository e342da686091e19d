/*
 * Opens a bundle in a lilv world, picks one plug-in by URI and runs instances of it on
 * caller-supplied buffers. An instance is created from a world and uses its URID map, so the world
 * must outlive it. Control values live in the instance's own array, which the connected ports
 * point into, so a caller changes a setting by writing there between runs.
 */
#include "tests/lv2/LilvHost.h"

#include <algorithm>
#include <stdexcept>

namespace tamblor::lilvhost {

TamblorWorld::TamblorWorld(const char* uri) : world(lilv_world_new()) {
  LilvNode* bundle = lilv_new_file_uri(world, nullptr, TAMBLOR_LV2_BUNDLE "/");
  lilv_world_load_bundle(world, bundle);
  lilv_node_free(bundle);
  plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), Uri(uri));
  if (plugin == nullptr) {
    // A constructor that throws gets no destructor call, so the world is released here.
    lilv_world_free(world);
    throw std::runtime_error("lilv does not find the plug-in in " TAMBLOR_LV2_BUNDLE);
  }
}

TamblorWorld::~TamblorWorld() {
  // Nodes belong to the world, so they go before it.
  for (LilvNode* node : nodes_) lilv_node_free(node);
  lilv_world_free(world);
}

const LilvNode* TamblorWorld::Uri(const char* uri) { return nodes_.emplace_back(lilv_new_uri(world, uri)); }

std::uint32_t TamblorWorld::PortIndex(const char* symbol) {
  LilvNode* node = lilv_new_string(world, symbol);
  const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, node);
  lilv_node_free(node);
  if (port == nullptr) throw std::runtime_error(std::string("no port ") + symbol);
  return lilv_port_get_index(plugin, port);
}

LV2_URID TamblorWorld::MapUri(LV2_URID_Map_Handle handle, const char* uri) {
  auto& mapped = static_cast<TamblorWorld*>(handle)->mapped_;
  const auto found = std::find(mapped.begin(), mapped.end(), uri);
  // URIDs are positions plus one, because LV2 reserves 0: the first URI gets 1, the second 2, and
  // a repeated one its earlier number. Entries are never removed, which keeps the numbers stable.
  if (found != mapped.end()) return static_cast<LV2_URID>(found - mapped.begin()) + 1;
  mapped.emplace_back(uri);
  return static_cast<LV2_URID>(mapped.size());
}

TamblorPlugin::TamblorPlugin(TamblorWorld& world, double rate) : controls(lilv_plugin_get_num_ports(world.plugin)) {
  lilv_plugin_get_port_ranges_float(world.plugin, nullptr, nullptr, controls.data());
  instance = lilv_plugin_instantiate(world.plugin, rate, world.Features());
  if (instance == nullptr) throw std::runtime_error("lilv cannot instantiate the plug-in");
  // The ports keep these addresses, so `controls` must not be resized afterwards.
  for (std::uint32_t port = kFirstParameterPort; port < kPortCount; ++port)
    lilv_instance_connect_port(instance, port, &controls[port]);
  // The key switch index differs by plug-in: 17 of 18 ports in mono, 20 of 21 in stereo.
  lilv_instance_connect_port(instance, static_cast<std::uint32_t>(controls.size() - 1), &controls.back());
  lilv_instance_activate(instance);
}

TamblorPlugin::~TamblorPlugin() {
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

void TamblorPlugin::Run(const float* input, float* output, std::uint32_t frames) {
  lilv_instance_connect_port(instance, 0, const_cast<float*>(input));
  lilv_instance_connect_port(instance, 1, output);
  lilv_instance_run(instance, frames);
}

void TamblorPlugin::RunStereo(const float* left, const float* right, float* leftOutput, float* rightOutput,
                              std::uint32_t frames) {
  // Only for the stereo plug-in: in the mono one these indices, 16 and 17, are the key and its
  // switch.
  lilv_instance_connect_port(instance, kRightInputPort, const_cast<float*>(right));
  lilv_instance_connect_port(instance, kRightOutputPort, rightOutput);
  Run(left, leftOutput, frames);
}

std::vector<float> TamblorPlugin::RunBlocks(const std::vector<float>& input, const std::vector<std::uint32_t>& blocks,
                                            const std::function<void(std::size_t)>& beforeRun) {
  std::vector<float> output(input.size());
  std::size_t start = 0;
  for (std::size_t k = 0; start < input.size(); ++k) {
    if (beforeRun) beforeRun(k);
    // The last run is cut to what remains: 1000 samples in blocks of 512 give 512, then 488.
    // `blocks` must not be empty.
    const auto frames =
        static_cast<std::uint32_t>(std::min<std::size_t>(blocks[k % blocks.size()], input.size() - start));
    Run(input.data() + start, output.data() + start, frames);
    start += frames;
  }
  return output;
}

}  // namespace tamblor::lilvhost
