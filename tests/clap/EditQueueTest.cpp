// The queue that carries the editor's edits to a CLAP host: a host that does
// not flush during a long drag must still hear the end of every gesture it
// heard begin.
#include <gtest/gtest.h>

#include "clap/adapter/EditQueue.h"

namespace tamblor {
namespace {

using Kind = ClapEditQueue::Kind;

std::size_t Drain(ClapEditQueue& queue, std::uint16_t type) {
  std::size_t count = 0;
  ClapEdit edit;
  while (queue.Peek(edit)) {
    if (edit.type == type) ++count;
    queue.Pop();
  }
  return count;
}

TEST(ClapEditQueue, ALongDragThatIsNeverFlushedKeepsItsGestureEnd) {
  ClapEditQueue queue;
  ASSERT_TRUE(queue.Push(ClapEdit{1, 4, 0.0}, Kind::GestureBegin));
  std::size_t values = 0;
  for (int i = 0; i < 5000; ++i) values += queue.Push(ClapEdit{2, 4, i * 0.001}, Kind::Value) ? 1 : 0;
  EXPECT_EQ(values, ClapEditQueue::kCapacity - 1 - 1 - ClapEditQueue::kGestureReserve);
  EXPECT_TRUE(queue.Push(ClapEdit{3, 4, 0.0}, Kind::GestureEnd));
  EXPECT_EQ(Drain(queue, 3), 1u);
}

TEST(ClapEditQueue, AGestureBeginNeedsRoomForItsEnd) {
  ClapEditQueue queue;
  while (queue.Push(ClapEdit{2, 0, 0.0}, Kind::Value)) {
  }
  // The reserve takes whole gestures, then refuses a begin with one slot left.
  std::size_t begins = 0;
  while (queue.Push(ClapEdit{1, 0, 0.0}, Kind::GestureBegin)) {
    ++begins;
    ASSERT_TRUE(queue.Push(ClapEdit{3, 0, 0.0}, Kind::GestureEnd));
  }
  EXPECT_EQ(begins, ClapEditQueue::kGestureReserve / 2);
  EXPECT_EQ(Drain(queue, 1), begins);
}

}  // namespace
}  // namespace tamblor
