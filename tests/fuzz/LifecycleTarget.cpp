// A fresh instance and any order of host calls: initialize and terminate,
// odd processing setups, activation, bus arrangements, blocks, state, the
// controller's queries and edits, views and interface queries.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/fuzz/ByteSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzedBlock.h"
#include "tests/fuzz/ModuleInstance.h"
#include "tests/fuzz/OddNumbers.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/abi/PlugView.h"
#include "vst3/abi/UnitInfo.h"

namespace tamblor::fuzz {
namespace {

// Plays fuzzer bytes as host calls on a fresh VST 3 instance, with no regard for the order a
// proper host would keep. Session::Call picks a call by one byte and its helpers draw the
// arguments from the bytes after it, until the input or the call budget ends. No stage is tracked,
// so blocks, state and queries may reach an instance that is uninitialized, terminated or
// inactive. Two things carry over from call to call besides the instance: the block builder, which
// follows the last accepted setup, and the last saved state.
constexpr int kMaxCalls = 48;

// Half of the draws take a listed id, the rest any number, so both real parameters and unknown
// ones are asked for.
ParamID AnyId(ByteSource& in) {
  const ParamID ids[] = {0, 3, 10, 11, kPresetId, kBypassId, 0xFFFFFFFF};
  return in.flag() ? in.pick(ids) : in.raw<ParamID>();
}

// A zero-terminated text of up to 128 characters.
std::vector<char16> AnyText(ByteSource& in) {
  const char16 sample[] = u"-12.5 dB";
  std::vector<char16> text;
  if (in.flag()) {
    // The array's end lies after its terminator, so the copy has 9 elements: 8 characters and the
    // zero.
    text.assign(std::begin(sample), std::end(sample));
  } else {
    // At most 127 characters leave room for the zero, which makes 128 in all. A drawn character
    // may itself be 0 and end the text early.
    const auto length = static_cast<std::size_t>(in.inRange(0, 127));
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char16>(in.raw<std::uint16_t>()));
    text.push_back(0);
  }
  return text;
}

class Session {
 public:
  void Call(ByteSource& in) {
    switch (in.byte() % 20) {
      case 0:
        plugin_.component->initialize(&plugin_.host);
        break;
      case 1:
        plugin_.component->initialize(nullptr);
        break;
      case 2:
        plugin_.component->initialize(&plugin_.handler);
        break;  // a context without IHostApplication
      case 3:
        plugin_.component->terminate();
        break;
      case 4:
        Setup(in);
        break;
      case 5:
        plugin_.component->setActive(in.flag());
        break;
      case 6:
        Arrange(in);
        break;
      case 7:
        plugin_.component->activateBus(in.inRange(-1, 2), in.inRange(-1, 2), in.inRange(-1, 2), in.flag());
        break;
      case 8:
        // Blocks may come in any state, even before initialize, so the samples written are not
        // held to anything; only the answer is checked.
        blocks_->Run(*plugin_.processor, in, false);
        break;
      case 9:
        State(in);
        break;
      case 10:
        Restore(in);
        break;
      case 11:
        plugin_.controller->setParamNormalized(AnyId(in), AnyValue(in));
        break;
      case 12:
        Texts(in);
        break;
      case 13:
        Conversions(in);
        break;
      case 14:
        Describe(in);
        break;
      case 15:
        View(in);
        break;
      case 16:
        plugin_.controller->setComponentHandler(in.flag() ? &plugin_.handler : nullptr);
        break;
      case 17:
        Units(in);
        break;
      case 18:
        Query(in);
        break;
      case 19:
        plugin_.processor->canProcessSampleSize(in.inRange(-1, 2));
        plugin_.processor->getLatencySamples();
        plugin_.processor->getTailSamples();
        plugin_.processor->setProcessing(in.flag());
        break;
    }
  }

 private:
  // Offers sample sizes and block limits that include negative and zero values, which the plug-in
  // may refuse.
  void Setup(ByteSource& in) {
    const std::int32_t sizes[] = {kSample32, kSample64, 2, -1};
    const std::int32_t maxBlocks[] = {0, -1, 1, 3, 64, 512, 4096, 65536};
    ProcessSetup setup{static_cast<std::int32_t>(in.inRange(-1, 3)), in.pick(sizes), in.pick(maxBlocks), OddRate(in)};
    // The block builder is replaced only when the plug-in accepts a setup with a positive maximum.
    // After a refused setup, or one with a maximum of 0, blocks keep the size of the last good
    // one.
    if (plugin_.processor->setupProcessing(setup) == kResultOk && setup.maxSamplesPerBlock > 0)
      blocks_ = std::make_unique<FuzzedBlocks>(setup.maxSamplesPerBlock);
  }

  // The counts never exceed the three entries of the arrays, but a null list may come with a count
  // above 0.
  void Arrange(ByteSource& in) {
    const SpeakerArrangement arrangements[] = {kArrangementMono,      kArrangementStereo, kArrangementEmpty, 0x3F,
                                               0xFFFFFFFFFFFFFFFFull, 0x80000 | 0x1};
    SpeakerArrangement inputs[3] = {in.pick(arrangements), in.pick(arrangements), in.raw<SpeakerArrangement>()};
    SpeakerArrangement outputs[3] = {in.pick(arrangements), in.pick(arrangements), in.raw<SpeakerArrangement>()};
    const auto inputCount = static_cast<std::int32_t>(in.inRange(0, 3));
    const auto outputCount = static_cast<std::int32_t>(in.inRange(0, 3));
    plugin_.processor->setBusArrangements(in.flag() ? inputs : nullptr, inputCount, in.flag() ? outputs : nullptr,
                                          outputCount);
  }

  void State(ByteSource& in) {
    if (in.flag()) {
      plugin_.component->getState(nullptr);
      plugin_.controller->getState(nullptr);
      return;
    }
    host::MemoryStream stream;
    // A state reported as written must have its full size; a refusal is accepted, as the component
    // may not be initialized.
    if (plugin_.component->getState(&stream) == kResultOk)
      TAMBLOR_FUZZ_CHECK(stream.bytes().size() == static_cast<std::size_t>(kStateSize),
                         "getState writes a whole state");
    // Taken whatever the answer was, so a later Restore may find an empty or partial state here.
    saved_ = stream.bytes();
  }

  void Restore(ByteSource& in) {
    if (in.byte() % 4 == 0) {
      plugin_.component->setState(nullptr);
      return;
    }
    // The choice copies saved_, so moving the bytes into the stream below leaves it intact for
    // further restores.
    std::vector<unsigned char> bytes = in.flag() ? saved_ : in.bytes(static_cast<std::size_t>(in.inRange(0, 100)));
    host::MemoryStream stream(std::move(bytes));
    plugin_.component->setState(&stream);
  }

  // Either pointer may be null. The typed text always ends in a zero, which the plug-in relies on
  // because no length is passed.
  void Texts(ByteSource& in) {
    String128 text{};
    plugin_.controller->getParamStringByValue(AnyId(in), AnyValue(in), in.flag() ? text : nullptr);
    std::vector<char16> typed = AnyText(in);
    ParamValue normalized = 0.0;
    plugin_.controller->getParamValueByString(AnyId(in), in.flag() ? typed.data() : nullptr, normalized);
  }

  void Conversions(ByteSource& in) {
    plugin_.controller->getParamNormalized(AnyId(in));
    plugin_.controller->normalizedParamToPlain(AnyId(in), AnyValue(in));
    plugin_.controller->plainParamToNormalized(AnyId(in), AnyValue(in));
  }

  void Describe(ByteSource& in) {
    ParameterInfo info{};
    plugin_.controller->getParameterInfo(static_cast<std::int32_t>(in.inRange(-2, 15)), info);
    plugin_.controller->getParameterCount();
    BusInfo bus{};
    const auto type = static_cast<MediaType>(in.inRange(-1, 2));
    const auto direction = static_cast<BusDirection>(in.inRange(-1, 2));
    plugin_.component->getBusCount(type, direction);
    plugin_.component->getBusInfo(type, direction, static_cast<std::int32_t>(in.inRange(-1, 2)), bus);
    SpeakerArrangement arrangement = 0;
    plugin_.processor->getBusArrangement(direction, static_cast<std::int32_t>(in.inRange(-1, 2)), arrangement);
  }

  void View(ByteSource& in) {
    const char* names[] = {"editor", "Editor", "", nullptr};
    // The name may be empty, unknown or null, so a null view is a normal answer. A view that does
    // come back carries a reference, which the release below gives up; it is never attached to a
    // window.
    if (IPlugView* view = plugin_.controller->createView(in.pick(names))) {
      ViewRect size{};
      view->getSize(&size);
      view->isPlatformTypeSupported(in.flag() ? "X11EmbedWindowID" : "HWND");
      view->release();
    }
  }

  void Units(ByteSource& in) {
    void* answered = nullptr;
    // A refusal ends the call, as nothing was handed out. On success the query has added a
    // reference that the release at the end must match.
    if (plugin_.component->queryInterface(IUnitInfo::iid.bytes, &answered) != kResultOk) return;
    auto* units = static_cast<IUnitInfo*>(answered);
    UnitInfo unit{};
    units->getUnitInfo(static_cast<std::int32_t>(in.inRange(-1, 2)), unit);
    ProgramListInfo list{};
    units->getProgramListInfo(static_cast<std::int32_t>(in.inRange(-1, 2)), list);
    String128 name{};
    units->getProgramName(in.flag() ? static_cast<ProgramListID>(kPresetId) : in.raw<ProgramListID>(),
                          in.raw<std::int32_t>(), name);
    units->release();
  }

  void Query(ByteSource& in) {
    // An input near its end yields fewer than 16 bytes. With 5 left, the copy fills 5 and the
    // other 11 stay zero, so the plug-in still gets a whole identifier.
    const std::vector<unsigned char> iid = in.bytes(16);
    char bytes[16] = {};
    std::copy(iid.begin(), iid.end(), bytes);
    void* answered = nullptr;
    // Random bytes may hit an interface the component has, and the reference gained that way must
    // be released or the instance would outlive its session.
    if (plugin_.component->queryInterface(bytes, &answered) == kResultOk && answered != nullptr)
      static_cast<FUnknown*>(answered)->release();
  }

  ModuleInstance plugin_;
  // Stands in until the first accepted setup, so a block can be run before Setup was ever called.
  std::unique_ptr<FuzzedBlocks> blocks_ = std::make_unique<FuzzedBlocks>(64);
  std::vector<unsigned char> saved_;
};

}  // namespace

void RunLifecycleInput(const std::uint8_t* data, std::size_t size) {
  // A host keeps other instances while one comes and goes, and so does this
  // target: the plug-in's rebuild workers, shared by its instances, then
  // start once per process instead of once per input, which cost most of
  // an input's time.
  static const ModuleInstance resident;
  ByteSource in(data, size);
  Session session;
  // Every call uses up at least the byte that selects it, so a short input ends the loop early,
  // and an empty one only creates and destroys the instance.
  for (int call = 0; call < kMaxCalls && !in.empty(); ++call) session.Call(in);
}

}  // namespace tamblor::fuzz
