// The single-component base: interface lookup, reference counting, the
// host objects it keeps, buses and the parameter container.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"
#include "vst3/abi/PluginFactory.h"
#include "vst3/abi/UnitInfo.h"
#include "vst3/platform/RangeParameter.h"
#include "vst3/platform/SingleComponentEffect.h"

namespace vst3 {
namespace {

// A small effect with one mono bus each way and one range parameter.
class ProbeEffect : public SingleComponentEffect {
 public:
  // `destroyed`, when given, must outlive the effect, as the destructor writes to it.
  explicit ProbeEffect(bool* destroyed = nullptr) : destroyed_(destroyed) {
    audioInputs_.add("In", kArrangementMono, kMain, kDefaultActive);
    // Stereo, unlike the mono input, so a mix-up of the two directions shows in the channel count
    // and the arrangement.
    audioOutputs_.add("Out", kArrangementStereo, kMain, kDefaultActive);
    // The default of -10 lies at (-10 + 40) / 40 = 0.75 of the range, the normalized default a
    // later test expects.
    exportedParameters_.add(std::make_unique<RangeParameter>(
        RangeDescription{{7, "Gain", "dB", 0, 0.0, kParameterCanAutomate, kRootUnitId}, -40.0, 0.0, -10.0, 1}));
  }
  ~ProbeEffect() override {
    // Lets a test observe the destruction through its own variable, without touching the freed
    // object.
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  using SingleComponentEffect::beginEdit;
  using SingleComponentEffect::performEdit;

 private:
  bool* destroyed_;
};

const Uid kConnectionPointIid = makeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

struct Owned {
  // The object is reference counted, so the owner gives up its reference instead of deleting; a
  // reference still held elsewhere would keep the effect alive.
  void operator()(SingleComponentEffect* effect) const { effect->release(); }
};

class SingleComponentEffectTest : public ::testing::Test {
 protected:
  // Takes over the reference the new object starts with. Members are destroyed in reverse order,
  // so the effect goes last, after the host and the handler: a test that sets either must make the
  // effect let go of it before the test ends.
  std::unique_ptr<ProbeEffect, Owned> effect{new ProbeEffect};
  host::HostApplication host;
  host::ComponentHandler handler;
};

TEST_F(SingleComponentEffectTest, EveryFaceAnswersWithOneIdentity) {
  // Asking for FUnknown must give the same pointer whichever face is asked, because hosts compare
  // that pointer to tell whether two interfaces belong to one object.
  FUnknown* identity = nullptr;
  ASSERT_EQ(effect->queryInterface(FUnknown::iid.bytes, reinterpret_cast<void**>(&identity)), kResultOk);
  const Uid* faces[] = {&IPluginBase::iid,     &IComponent::iid,       &IAudioProcessor::iid,
                        &IEditController::iid, &IEditController2::iid, &IProcessContextRequirements::iid};
  for (const Uid* face : faces) {
    FUnknown* answered = nullptr;
    ASSERT_EQ(effect->queryInterface(face->bytes, reinterpret_cast<void**>(&answered)), kResultOk);
    ASSERT_NE(answered, nullptr);
    FUnknown* again = nullptr;
    // Asks through the face just obtained, not through `effect`, so each face's own route back to
    // the identity is tested.
    ASSERT_EQ(answered->queryInterface(FUnknown::iid.bytes, reinterpret_cast<void**>(&again)), kResultOk);
    EXPECT_EQ(again, identity);
    // Each successful query added a reference; both are returned here so that the fixture's
    // release is still the last one.
    again->release();
    answered->release();
  }
  identity->release();
  // The component and controller faces are distinct sub-objects.
  void* component = nullptr;
  void* controller = nullptr;
  effect->queryInterface(IComponent::iid.bytes, &component);
  effect->queryInterface(IEditController::iid.bytes, &controller);
  // The out pointer is untyped, so it must already hold the address of the requested sub-object;
  // the caller casts it straight back to that interface.
  EXPECT_EQ(component, static_cast<IComponent*>(effect.get()));
  EXPECT_EQ(controller, static_cast<IEditController*>(effect.get()));
  static_cast<IComponent*>(component)->release();
  static_cast<IEditController*>(controller)->release();
}

TEST_F(SingleComponentEffectTest, UnknownInterfacesClearTheOutPointer) {
  for (const Uid* iid :
       std::initializer_list<const Uid*>{&kConnectionPointIid, &IUnitInfo::iid, &IPluginFactory3::iid}) {
    // Starts non-null so that clearing it can be observed.
    void* answered = this;
    EXPECT_EQ(effect->queryInterface(iid->bytes, &answered), kNoInterface);
    EXPECT_EQ(answered, nullptr);
  }
  EXPECT_EQ(effect->queryInterface(IComponent::iid.bytes, nullptr), kInvalidArgument);
}

TEST(SingleComponentEffectLifetime, ConcurrentReferencesKeepTheObjectUntilTheLastRelease) {
  bool destroyed = false;
  auto* effect = new ProbeEffect(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([effect] {
      // The reference from creation is held throughout, so the count cannot reach zero while the
      // threads run. Each of them adds and drops 10000 references in competition with the others,
      // and a lost update would leave the count wrong.
      for (int i = 0; i < 10000; ++i) {
        effect->addRef();
        effect->release();
      }
    });
  // Joining first makes the plain bool and the count below free of races.
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(destroyed);
  // Exactly 2 means the creator's reference plus this one: the 80000 pairs cancelled out.
  EXPECT_EQ(effect->addRef(), 2u);
  EXPECT_EQ(effect->release(), 1u);
  // The last release destroys the object, so `effect` must not be used from here on.
  EXPECT_EQ(effect->release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST_F(SingleComponentEffectTest, HostObjectsAreKeptUntilTerminate) {
  ASSERT_EQ(effect->initialize(&host), kResultOk);
  EXPECT_EQ(host.extraReferences(), 1u);
  // A second initialize without a terminate between them is refused and takes no further reference
  // to the host.
  EXPECT_EQ(effect->initialize(&host), kResultFalse);
  EXPECT_EQ(host.extraReferences(), 1u);
  EXPECT_EQ(effect->setComponentHandler(&handler), kResultTrue);
  EXPECT_EQ(handler.extraReferences(), 1u);
  EXPECT_EQ(effect->terminate(), kResultOk);
  EXPECT_EQ(host.extraReferences(), 0u);
  EXPECT_EQ(handler.extraReferences(), 0u);
  // terminate also empties the parameter container. ProbeEffect adds its parameter in the
  // constructor only.
  EXPECT_EQ(effect->getParameterCount(), 0);
  // After terminate the same object can be initialized again.
  EXPECT_EQ(effect->initialize(&host), kResultOk);
  EXPECT_EQ(effect->terminate(), kResultOk);
}

TEST_F(SingleComponentEffectTest, EditsReachTheHandlerOnlyWhenOneIsSet) {
  // Without a handler the edit has nowhere to go, and the result says so.
  EXPECT_EQ(effect->beginEdit(7), kResultFalse);
  effect->setComponentHandler(&handler);
  EXPECT_EQ(effect->beginEdit(7), kResultOk);
  EXPECT_EQ(effect->performEdit(7, 0.25), kResultOk);
  // The handler records calls in order: the begin at index 0, the perform at index 1.
  ASSERT_EQ(handler.edits.size(), 2u);
  EXPECT_EQ(handler.edits[1].call, "perform");
  EXPECT_EQ(handler.edits[1].value, 0.25);
  host::ComponentHandler other;
  // Setting another handler releases the previous one.
  effect->setComponentHandler(&other);
  EXPECT_EQ(handler.extraReferences(), 0u);
  // Null clears the handler; this has to happen before `other` goes out of scope.
  effect->setComponentHandler(nullptr);
  EXPECT_EQ(other.extraReferences(), 0u);
}

TEST_F(SingleComponentEffectTest, BusesAnswerFromTheLists) {
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kInput), 0);
  BusInfo info{};
  ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  // The two channels follow from the stereo arrangement; no count was given when the bus was
  // added.
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(info.direction, kOutput);
  EXPECT_EQ(std::u16string(info.name), u"Out");
  EXPECT_EQ(info.flags, kDefaultActive);
  // There is one input, so index 1 is just past the end; the event list is empty, so even index 0
  // is refused there.
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, 1, info), kInvalidArgument);
  EXPECT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kInvalidArgument);
  EXPECT_EQ(effect->activateBus(kAudio, kInput, 0, 1), kResultOk);
  EXPECT_EQ(effect->activateBus(kAudio, kInput, -1, 1), kInvalidArgument);
  SpeakerArrangement arrangement = 0;
  ASSERT_EQ(effect->getBusArrangement(kInput, 0, arrangement), kResultOk);
  EXPECT_EQ(arrangement, kArrangementMono);
  // A bad index gives kResultFalse here, unlike the kInvalidArgument of getBusInfo and
  // activateBus.
  EXPECT_EQ(effect->getBusArrangement(kOutput, 3, arrangement), kResultFalse);
}

TEST_F(SingleComponentEffectTest, ControllerCallsGoThroughTheExportedParameter) {
  ParameterInfo info{};
  ASSERT_EQ(effect->getParameterInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, 7u);
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.75);
  EXPECT_EQ(effect->getParameterInfo(1, info), kInvalidArgument);
  // -40 + 0.5 * 40 = -20; the call below goes the other way, (-30 + 40) / 40 = 0.25.
  EXPECT_DOUBLE_EQ(effect->normalizedParamToPlain(7, 0.5), -20.0);
  EXPECT_DOUBLE_EQ(effect->plainParamToNormalized(7, -30.0), 0.25);
  // An out-of-range value is accepted and clamped, so 1.5 reads back as 1.0.
  EXPECT_EQ(effect->setParamNormalized(7, 1.5), kResultOk);
  EXPECT_EQ(effect->getParamNormalized(7), 1.0);
  String128 text{};
  ASSERT_EQ(effect->getParamStringByValue(7, 0.5, text), kResultOk);
  EXPECT_EQ(std::u16string(text), u"-20.0");
  // Unknown identifiers: no text, values pass through, nothing is set.
  EXPECT_EQ(effect->getParamStringByValue(8, 0.5, text), kResultFalse);
  EXPECT_EQ(effect->normalizedParamToPlain(8, 0.3), 0.3);
  EXPECT_EQ(effect->getParamNormalized(8), 0.0);
  EXPECT_EQ(effect->setParamNormalized(8, 0.3), kResultFalse);
  // The base class brings no editor; null is its answer even to the "editor" name.
  EXPECT_EQ(effect->createView("editor"), nullptr);
  EXPECT_EQ(effect->getControllerClassId(nullptr), kNotImplemented);
}

}  // namespace
}  // namespace vst3
