// The LV2 module through its one export, as an LV2 host drives it: an
// instance at an odd rate, every port connected, then activation and
// deactivation, control ports set to any value (beyond the ranges, NaN,
// infinite), audio ports moved between buffers of any length (the input's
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
constexpr std::size_t kLongestBuffer = 9000;

// The module of this build, loaded once per process and kept.
const LV2_Descriptor& Lv2Descriptor() {
  static const LV2_Descriptor* descriptor = [] {
    void* library = dlopen(TAMBLOR_LV2_MODULE, RTLD_NOW | RTLD_LOCAL);
    TAMBLOR_FUZZ_CHECK(library != nullptr, "the LV2 module loads");
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    TAMBLOR_FUZZ_CHECK(entry != nullptr && entry(0) != nullptr && entry(1) == nullptr, "one LV2 plug-in");
    return entry(0);
  }();
  return *descriptor;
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
  explicit Lv2Session(double rate)
      : handle_(Lv2Descriptor().instantiate(&Lv2Descriptor(), rate, TAMBLOR_LV2_BUNDLE, features_)) {
    if (handle_ == nullptr) return;
    for (std::uint32_t port = lv2::kFirstParameterPort; port < kPortCount; ++port)
      Lv2Descriptor().connect_port(handle_, port, &controls_[port]);
    Connect(lv2::kAudioInputPort, input_);
    Connect(lv2::kAudioOutputPort, output_);
  }

  ~Lv2Session() {
    if (handle_ == nullptr) return;
    if (active_) Lv2Descriptor().deactivate(handle_);
    Lv2Descriptor().cleanup(handle_);
  }

  Lv2Session(const Lv2Session&) = delete;
  Lv2Session& operator=(const Lv2Session&) = delete;

  bool Instantiated() const { return handle_ != nullptr; }

  void Call(ByteSource& in) {
    switch (in.byte() % 6) {
      case 0:
      case 1:
        controls_[static_cast<std::size_t>(in.inRange(lv2::kFirstParameterPort, kPortCount - 1))] = AnyControl(in);
        break;
      case 2:
        Move(in);
        break;
      case 3:
        if (!active_) Lv2Descriptor().activate(handle_);
        active_ = true;
        break;
      case 4:
        if (active_) Lv2Descriptor().deactivate(handle_);
        active_ = false;
        break;
      case 5:
        Run(in);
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
        Connect(lv2::kAudioInputPort, input_);
        if (inPlace_) Connect(lv2::kAudioOutputPort, input_);
        break;
      case 1:
        output_.assign(length, 0.0f);
        inPlace_ = false;
        Connect(lv2::kAudioOutputPort, output_);
        break;
      case 2:
        inPlace_ = true;
        Connect(lv2::kAudioOutputPort, input_);
        break;
    }
  }

  // A run of any length both audio buffers hold, active or not.
  void Run(ByteSource& in) {
    if (!active_) return;
    const std::size_t room = inPlace_ ? input_.size() : std::min(input_.size(), output_.size());
    const auto frames = static_cast<std::uint32_t>(in.inRange(0, static_cast<std::int64_t>(room)));
    Lv2Descriptor().run(handle_, frames);
  }

  void Connect(std::uint32_t port, std::vector<float>& buffer) {
    Lv2Descriptor().connect_port(handle_, port, buffer.data());
  }

  const LV2_Feature* const features_[1] = {nullptr};
  LV2_Handle handle_;
  std::array<float, kPortCount> controls_{};
  std::vector<float> input_ = std::vector<float>(512, 0.25f);
  std::vector<float> output_ = std::vector<float>(512, 0.0f);
  bool inPlace_ = false;
  bool active_ = false;
};

}  // namespace

void LoadLv2Module() { Lv2Descriptor(); }

void RunLv2Input(const std::uint8_t* data, std::size_t size) {
  // One resident instance keeps the rebuild workers all instances share.
  static const Lv2Session resident(48000.0);
  ByteSource in(data, size);
  Lv2Session session(OddRate(in));
  if (!session.Instantiated()) return;
  for (int call = 0; call < kMaxCalls && !in.empty(); ++call) session.Call(in);
}

}  // namespace tamblor::fuzz
