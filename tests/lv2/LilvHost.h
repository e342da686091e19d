// The built Tamblor.lv2 bundle as Debian's lilv host library sees it, and
// instances of its plug-in with every port connected to arrays here.
#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tamblor::lilvhost {

inline constexpr char kTamblorUri[] = "https://corvane.example/plugins/tamblor";
inline constexpr char kTamblorStereoUri[] = "https://corvane.example/plugins/tamblor-stereo";
inline constexpr char kTamblorUiUri[] = "https://corvane.example/plugins/tamblor#ui";
inline constexpr std::int32_t kParameterCount = 11;
inline constexpr std::uint32_t kFirstParameterPort = 2;
inline constexpr std::uint32_t kEnabledPort = kFirstParameterPort + kParameterCount;
inline constexpr std::uint32_t kFreeWheelingPort = kEnabledPort + 1;
inline constexpr std::uint32_t kGainReductionPort = kFreeWheelingPort + 1;
inline constexpr std::uint32_t kPortCount = kGainReductionPort + 1;
// The stereo plug-in's right channel, after the ports both plug-ins have.
inline constexpr std::uint32_t kRightInputPort = kPortCount;
inline constexpr std::uint32_t kRightOutputPort = kPortCount + 1;
// The key's optional inputs after every other port, then the key switch.
inline constexpr std::uint32_t kMonoKeyPort = kPortCount;
inline constexpr std::uint32_t kMonoKeySwitchPort = kPortCount + 1;
inline constexpr std::uint32_t kStereoKeyPorts[2] = {kPortCount + 2, kPortCount + 3};
inline constexpr std::uint32_t kStereoKeySwitchPort = kPortCount + 4;

// A lilv world holding the bundle of this build, and the plug-in of `uri`
// in it; throws std::runtime_error when lilv does not find the plug-in.
class TamblorWorld {
 public:
  explicit TamblorWorld(const char* uri = kTamblorUri);
  ~TamblorWorld();
  TamblorWorld(const TamblorWorld&) = delete;
  TamblorWorld& operator=(const TamblorWorld&) = delete;

  // A node owned by the world object, freed with it.
  const LilvNode* Uri(const char* uri);
  // The features lilv hands a plug-in and a state: a URID map.
  const LV2_Feature* const* Features() const { return features_; }
  LV2_URID_Map* Map() { return &map_; }
  // The index of the port with that symbol; throws std::runtime_error for none.
  std::uint32_t PortIndex(const char* symbol);
  const LilvPort* Port(std::uint32_t index) const { return lilv_plugin_get_port_by_index(plugin, index); }

  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;

 private:
  static LV2_URID MapUri(LV2_URID_Map_Handle handle, const char* uri);

  std::vector<LilvNode*> nodes_;
  std::vector<std::string> mapped_;
  LV2_URID_Map map_{this, &TamblorWorld::MapUri};
  LV2_Feature mapFeature_{LV2_URID__map, &map_};
  const LV2_Feature* features_[2] = {&mapFeature_, nullptr};
};

// An instance at a rate, activated; its control ports read `controls`
// (indexed by port, starting at the declared defaults), the key switch
// (the last port) included; the key's ports are left unconnected.
class TamblorPlugin {
 public:
  // Throws std::runtime_error when lilv cannot instantiate it.
  TamblorPlugin(TamblorWorld& world, double rate);
  ~TamblorPlugin();
  TamblorPlugin(const TamblorPlugin&) = delete;
  TamblorPlugin& operator=(const TamblorPlugin&) = delete;

  // One run over `frames` samples; allocates nothing.
  void Run(const float* input, float* output, std::uint32_t frames);
  // Connects a key port to `samples`, or leaves it unconnected (null).
  void ConnectKey(std::uint32_t port, const float* samples) {
    lilv_instance_connect_port(instance, port, const_cast<float*>(samples));
  }
  float& KeySwitch() { return controls.back(); }
  // One run of the stereo plug-in over `frames` samples; allocates nothing.
  void RunStereo(const float* left, const float* right, float* leftOutput, float* rightOutput, std::uint32_t frames);
  // Consecutive runs over the whole input, their lengths taken from `blocks`
  // in turn; `beforeRun`(k) is called before run k.
  std::vector<float> RunBlocks(const std::vector<float>& input, const std::vector<std::uint32_t>& blocks,
                               const std::function<void(std::size_t)>& beforeRun = {});

  float& Parameter(std::int32_t index) { return controls[kFirstParameterPort + static_cast<std::uint32_t>(index)]; }

  std::vector<float> controls;
  LilvInstance* instance = nullptr;
};

}  // namespace tamblor::lilvhost
