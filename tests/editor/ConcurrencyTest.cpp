#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "EditorFixture.h"

namespace tamblor {

namespace {

// The audio thread pushes parameter values (as the processing call does,
// under the parameter lock) while the UI thread paints, drags and reads the
// knobs. Run under ThreadSanitizer this proves the hand-over is race-free.
TEST(ConcurrencyTest, AudioThreadValuesWhileUiPaintsAndDrags) {
  EditorFixture editor;
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      const double v = (i % 100) / 99.0;
      std::lock_guard lock(editor.effect.ParameterLock());
      for (int index : {0, 1}) {
        editor.effect.Parameter(index)->AssignNormalized(v);
        editor.surface->ShowParameterValue(index, v, true);
      }
    }
  });
  const MouseModifiers left{true, false, false, false, false};
  for (int round = 0; round < 300; ++round) {
    editor.surface->Tick();
    editor.surface->HandleButtonDown(160, 80, left);
    editor.surface->HandleDrag(160, 70 - round % 5, left);
    editor.surface->HandleButtonUp(160, 70, left);
    EXPECT_FALSE(editor.power->DisplayText().empty());
  }
  stop = true;
  audio.join();

  // Once the audio thread is done, its last value shows after one tick.
  editor.surface->ShowParameterValue(0, 0.75, true);
  editor.surface->Tick();
  EXPECT_EQ(editor.power->Value(), 0.75);
  // The default stays the first value the knob received.
  EXPECT_DOUBLE_EQ(editor.power->DefaultValue(), editor.effect.Parameter(0)->NormalizeValue(10.0));
}

// A resize drops every control while the audio thread keeps posting values
// to them; under ThreadSanitizer this proves the two never walk and free the
// controls at once.
TEST(ConcurrencyTest, ResizeDropsTheControlsWhileTheAudioThreadPosts) {
  EditorFixture editor;
  std::atomic<int> posted{0};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      std::lock_guard lock(editor.effect.ParameterLock());
      editor.surface->ShowParameterValue(i % 3, (i % 100) / 99.0, true);
      posted.fetch_add(1);
    }
  });
  auto waitForPosts = [&](int count) {
    const int until = posted.load() + count;
    while (posted.load() < until) std::this_thread::yield();
  };
  waitForPosts(100);
  editor.surface->ResizeSurface(640, 120);
  waitForPosts(100);
  stop = true;
  audio.join();

  EXPECT_EQ(editor.surface->ControlCount(), 0);
  ASSERT_NE(editor.surface->BackBuffer(), nullptr);
  EXPECT_EQ(editor.surface->BackBuffer()->Width(), 640);
  EXPECT_EQ(editor.surface->BackBuffer()->Height(), 120);
}

}  // namespace

}  // namespace tamblor
