// The LV2 module through its one export, as an LV2 host drives it: an
// instance of either plug-in (mono or stereo) at an odd rate, every port
// connected (the key's connected and disconnected), then activation and
// deactivation, control ports and the key switch set to any value (beyond
// the ranges, NaN, infinite), audio ports moved between buffers of any length (the input's
// own included: the plug-in processes in place), and runs of any length the
// buffers hold.
#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "lv2/PortLayout.h"
#include "tests/fuzz/ByteSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ModuleInstance.h"
#include "tests/fuzz/OddNumbers.h"

namespace tamblor::fuzz {
namespace {

constexpr int kMaxCalls = 48;
constexpr std::uint32_t kPortCount = lv2::PortCount(kParameterCount);
// Room for every port of either plug-in: the stereo one's key switch is the last.
constexpr std::uint32_t kLargestPortCount = lv2::KeySwitchPort(kParameterCount, 2, 2) + 1;
constexpr std::size_t kLongestBuffer = 9000;

// The module of this build, loaded once per process and kept; plug-in 0 is
// the mono one, 1 the stereo one.
const LV2_Descriptor& Lv2Descriptor(bool stereo = false) {
  static const std::array<const LV2_Descriptor*, 2> descriptors = [] {
    void* library = dlopen(TAMBLOR_LV2_MODULE, RTLD_NOW | RTLD_LOCAL);
    TAMBLOR_FUZZ_CHECK(library != nullptr, "the LV2 module loads");
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    TAMBLOR_FUZZ_CHECK(entry != nullptr && entry(0) != nullptr && entry(1) != nullptr && entry(2) == nullptr,
                       "two LV2 plug-ins");
    return std::array<const LV2_Descriptor*, 2>{entry(0), entry(1)};
  }();
  return *descriptors[stereo ? 1 : 0];
}

float AnyControl(ByteSource& in) {
  const float values[] = {0.0f,
                          1.0f,
                          -1.0f,
                          0.5f,
                          -40.0f,
                          100.0f,
                          1e30f,
                          -1e30f,
                          std::nanf(""),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min()};
  return in.flag() ? in.pick(values) : in.raw<float>();
}

class Lv2Session {
 public:
  Lv2Session(double rate, bool stereo)
      : descriptor_(Lv2Descriptor(stereo)),
        channels_(stereo ? 2 : 1),
        keySwitchPort_(lv2::KeySwitchPort(kParameterCount, channels_, channels_)),
        handle_(descriptor_.instantiate(&descriptor_, rate, TAMBLOR_LV2_BUNDLE, features_)) {
    if (handle_ == nullptr) return;
    for (std::uint32_t port = lv2::kFirstParameterPort; port < kPortCount; ++port)
      descriptor_.connect_port(handle_, port, &controls_[port]);
    descriptor_.connect_port(handle_, keySwitchPort_, &controls_[keySwitchPort_]);
    ConnectInput();
    ConnectOutput(output_);
  }

  ~Lv2Session() {
    if (handle_ == nullptr) return;
    if (active_) descriptor_.deactivate(handle_);
    descriptor_.cleanup(handle_);
  }

  Lv2Session(const Lv2Session&) = delete;
  Lv2Session& operator=(const Lv2Session&) = delete;

  bool Instantiated() const { return handle_ != nullptr; }

  void Call(ByteSource& in) {
    switch (in.byte() % 7) {
      case 0:
      case 1:
        controls_[static_cast<std::size_t>(in.inRange(lv2::kFirstParameterPort, kPortCount - 1))] = AnyControl(in);
        break;
      case 2:
        Move(in);
        break;
      case 3:
        if (!active_) descriptor_.activate(handle_);
        active_ = true;
        break;
      case 4:
        if (active_) descriptor_.deactivate(handle_);
        active_ = false;
        break;
      case 5:
        Run(in);
        break;
      case 6:
        // The key connected (it reads the input's buffer) or left
        // unconnected, or its switch set.
        if (in.flag()) {
          keyConnected_ = in.flag();
          ConnectInput();
        } else {
          controls_[keySwitchPort_] = AnyControl(in);
        }
        break;
    }
  }

 private:
  // An audio port onto a buffer of a new length, or the output onto the input.
  void Move(ByteSource& in) {
    const std::size_t lengths[] = {0, 1, 64, 512, 4097, kLongestBuffer};
    const std::size_t length = in.flag() ? in.pick(lengths) : static_cast<std::size_t>(in.inRange(0, kLongestBuffer));
    const double samples[] = {0.0, 0.25, -1.0, 1e-40, 8.0, std::nan(""), std::numeric_limits<double>::infinity()};
    const auto level = static_cast<float>(in.pick(samples));
    switch (in.byte() % 3) {
      case 0:
        input_.assign(length, level);
        ConnectInput();
        if (inPlace_) ConnectOutput(input_);
        break;
      case 1:
        output_.assign(length, 0.0f);
        inPlace_ = false;
        ConnectOutput(output_);
        break;
      case 2:
        inPlace_ = true;
        ConnectOutput(input_);
        break;
    }
  }

  // A run of any length both audio buffers hold, active or not.
  void Run(ByteSource& in) {
    if (!active_) return;
    const std::size_t room = inPlace_ ? input_.size() : std::min(input_.size(), output_.size());
    const auto frames = static_cast<std::uint32_t>(in.inRange(0, static_cast<std::int64_t>(room)));
    descriptor_.run(handle_, frames);
  }

  // Every input channel, and the key's while it is connected, reads the input.
  void ConnectInput() {
    descriptor_.connect_port(handle_, lv2::kAudioInputPort, input_.data());
    if (channels_ == 2) descriptor_.connect_port(handle_, lv2::RightAudioInputPort(kParameterCount), input_.data());
    for (std::int32_t channel = 0; channel < channels_; ++channel)
      descriptor_.connect_port(handle_, lv2::KeyPort(kParameterCount, channels_, channel),
                               keyConnected_ ? input_.data() : nullptr);
  }

  void ConnectOutput(std::vector<float>& buffer) {
    descriptor_.connect_port(handle_, lv2::kAudioOutputPort, buffer.data());
    if (channels_ == 2) descriptor_.connect_port(handle_, lv2::RightAudioOutputPort(kParameterCount), buffer.data());
  }

  const LV2_Feature* const features_[1] = {nullptr};
  const LV2_Descriptor& descriptor_;
  std::int32_t channels_;
  std::uint32_t keySwitchPort_;
  bool keyConnected_ = false;
  LV2_Handle handle_;
  std::array<float, kLargestPortCount> controls_{};
  std::vector<float> input_ = std::vector<float>(512, 0.25f);
  std::vector<float> output_ = std::vector<float>(512, 0.0f);
  bool inPlace_ = false;
  bool active_ = false;
};

}  // namespace

void LoadLv2Module() { Lv2Descriptor(); }

void RunLv2Input(const std::uint8_t* data, std::size_t size) {
  // One resident instance keeps the rebuild workers all instances share.
  static const Lv2Session resident(48000.0, false);
  ByteSource in(data, size);
  const bool stereo = in.flag();
  Lv2Session session(OddRate(in), stereo);
  if (!session.Instantiated()) return;
  for (int call = 0; call < kMaxCalls && !in.empty(); ++call) session.Call(in);
}

}  // namespace tamblor::fuzz
