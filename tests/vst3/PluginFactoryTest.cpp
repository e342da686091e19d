// The platform factory: class information, instance creation and the
// references it hands out and keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "vst3/host/HostApplication.h"
#include "vst3/platform/PluginFactory.h"
#include "vst3/platform/PluginView.h"
#include "vst3/platform/Utf16.h"

namespace vst3 {
namespace {

// Drives a PluginFactory directly, without loading a module. The fixture registers one class whose
// creator succeeds and one whose creator throws, and the tests reach both through createInstance.
// liveViews follows the constructor and destructor of CountedView, which shows whether a refused
// or released instance is really gone. The count is shared by the whole program and compared with
// exact values, so a test must release the views it creates.
std::atomic<int> liveViews{0};

// The factory only needs an object with reference counting; a view is one.
class CountedView : public PluginView {
 public:
  CountedView() { ++liveViews; }
  ~CountedView() override { --liveViews; }
};

FUnknown* createView() { return static_cast<IPlugView*>(new CountedView); }
// Stands for a constructor that throws; the factory has to turn this into a result code, since
// callers of createInstance only look at the result.
FUnknown* createFailing() { throw std::runtime_error("no instance"); }

const Uid kViewClass = makeUid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const Uid kFailingClass = makeUid(0x55555555, 0x66666666, 0x77777777, 0x88888888);

PClassInfo2 classInfo(const Uid& cid, const char* name) {
  PClassInfo2 info{};
  // The class id is 16 raw bytes that may include zeros, so it is copied by size and not as text.
  std::memcpy(info.cid, cid.bytes, sizeof info.cid);
  info.cardinality = kManyInstances;
  copyInto(info.category, kVstAudioEffectClass);
  copyInto(info.name, name);
  info.classFlags = kComponentSimpleModeSupported;
  copyInto(info.subCategories, "Fx|Dynamics");
  copyInto(info.version, "1.0.0");
  copyInto(info.sdkVersion, "VST 3.6.0");
  return info;
}

class PluginFactoryTest : public ::testing::Test {
 protected:
  PluginFactoryTest() {
    PFactoryInfo info{};
    copyInto(info.vendor, "Corvane");
    info.flags = kFactoryUnicode;
    factory = new PluginFactory(info);
    factory->registerClass(classInfo(kViewClass, "Probe"), createView);
    factory->registerClass(classInfo(kFailingClass, "Failing"), createFailing);
  }
  ~PluginFactoryTest() override {
    // Null once a test has given up the fixture's reference itself.
    if (factory != nullptr) factory->release();
  }
  PluginFactory* factory;
};

TEST_F(PluginFactoryTest, AnswersEveryFactoryGeneration) {
  for (const Uid* iid : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* answered = nullptr;
    ASSERT_EQ(factory->queryInterface(iid->bytes, &answered), kResultOk);
    // The same address is expected for each generation, so one pointer serves callers of any of
    // them.
    EXPECT_EQ(answered, static_cast<IPluginFactory3*>(factory));
    factory->release();
  }
  // Starts non-null so that the check below proves the factory cleared it.
  void* answered = this;
  EXPECT_EQ(factory->queryInterface(IPlugView::iid.bytes, &answered), kNoInterface);
  EXPECT_EQ(answered, nullptr);
}

TEST_F(PluginFactoryTest, DescribesItsClassesInEveryForm) {
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Corvane");
  EXPECT_EQ(factory->countClasses(), 2);
  PClassInfo plain{};
  ASSERT_EQ(factory->getClassInfo(0, &plain), kResultOk);
  EXPECT_EQ(std::memcmp(plain.cid, kViewClass.bytes, 16), 0);
  EXPECT_STREQ(plain.category, "Audio Module Class");
  EXPECT_STREQ(plain.name, "Probe");
  PClassInfoW wide{};
  ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(std::u16string(wide.name), u"Probe");
  EXPECT_EQ(std::u16string(wide.sdkVersion), u"VST 3.6.0");
  // classInfo leaves the class vendor empty, and the factory's own vendor is not filled in for it.
  EXPECT_EQ(std::u16string(wide.vendor), u"");
  EXPECT_STREQ(wide.subCategories, "Fx|Dynamics");
  EXPECT_EQ(wide.classFlags, 2u);
  PClassInfo2 extended{};
  // Two classes are registered, so 2 is the first index past the end.
  EXPECT_EQ(factory->getClassInfo2(2, &extended), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo(-1, &plain), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfoUnicode(0, nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, CreatesInstancesWithOneReferenceForTheCaller) {
  void* created = nullptr;
  ASSERT_EQ(factory->createInstance(kViewClass.bytes, IPlugView::iid.bytes, &created), kResultOk);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(liveViews, 1);
  // Reaching 0 here shows that the creator's initial reference was not left over beside the
  // caller's.
  EXPECT_EQ(static_cast<IPlugView*>(created)->release(), 0u);
  EXPECT_EQ(liveViews, 0);
}

TEST_F(PluginFactoryTest, RefusedCreationsLeaveNothingBehind) {
  struct Case {
    const Uid* cid;
    const Uid* iid;
    tresult result;
  };
  const Uid unknown = makeUid(1, 2, 3, 4);
  // The three refusals come at different stages: no such class, an object that is created but
  // lacks the interface and must be destroyed again, and a creator that throws.
  for (const Case& c :
       {Case{&unknown, &IPlugView::iid, kNoInterface}, Case{&kViewClass, &IPluginFactory::iid, kNoInterface},
        Case{&kFailingClass, &FUnknown::iid, kInternalError}}) {
    void* created = this;
    EXPECT_EQ(factory->createInstance(c.cid->bytes, c.iid->bytes, &created), c.result);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(liveViews, 0);
  }
  EXPECT_EQ(factory->createInstance(kViewClass.bytes, IPlugView::iid.bytes, nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, KeepsTheHostContextUntilReplacedOrDestroyed) {
  host::HostApplication first;
  host::HostApplication second;
  ASSERT_EQ(factory->setHostContext(&first), kResultOk);
  EXPECT_EQ(first.extraReferences(), 1u);
  factory->setHostContext(&second);
  EXPECT_EQ(first.extraReferences(), 0u);
  EXPECT_EQ(factory->hostContext(), &second);
  // Released here and not in the fixture's destructor, which runs after `second` has gone out of
  // scope while the factory would still hold it.
  EXPECT_EQ(factory->release(), 0u);
  // Keeps the fixture's destructor from releasing the destroyed factory again.
  factory = nullptr;
  EXPECT_EQ(second.extraReferences(), 0u);
}

}  // namespace
}  // namespace vst3
