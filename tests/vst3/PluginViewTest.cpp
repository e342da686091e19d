// The base view: default answers, size bookkeeping and the frame it keeps.
#include <gtest/gtest.h>

#include "vst3/host/HostObject.h"
#include "vst3/platform/PluginView.h"

namespace vst3 {
namespace {

class Frame : public host::HostObject<IPlugFrame> {
 public:
  tresult VST3_CALLCONV resizeView(IPlugView*, ViewRect*) override { return kResultTrue; }
};

TEST(PluginView, AnswersTheBaseDefaults) {
  auto* view = new PluginView(ViewRect{0, 0, 1158, 155});
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
  EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
  EXPECT_EQ(view->onKeyUp(u'a', 0, 0), kResultFalse);
  EXPECT_EQ(view->onFocus(1), kResultFalse);
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(view->checkSizeConstraint(nullptr), kResultFalse);
  ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right, 1158);
  EXPECT_EQ(size.bottom, 155);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
  EXPECT_EQ(view->release(), 0u);
}

TEST(PluginView, RemembersParentSizeAndFrame) {
  auto* view = new PluginView;
  Frame frame;
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(view->systemWindow(), &parent);
  ViewRect rect{10, 20, 110, 220};
  EXPECT_EQ(view->onSize(&rect), kResultTrue);
  // A null rectangle is accepted and leaves the stored one as it was, which the 220 below
  // confirms.
  EXPECT_EQ(view->onSize(nullptr), kResultTrue);
  EXPECT_EQ(view->rect().bottom, 220);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(view->systemWindow(), nullptr);
  EXPECT_EQ(view->setFrame(&frame), kResultTrue);
  EXPECT_EQ(frame.extraReferences(), 1u);
  view->setFrame(nullptr);
  EXPECT_EQ(frame.extraReferences(), 0u);
  view->setFrame(&frame);
  // Destroys the view with the frame still set, so the destructor has to give the reference back.
  view->release();
  EXPECT_EQ(frame.extraReferences(), 0u);
}

}  // namespace
}  // namespace vst3
