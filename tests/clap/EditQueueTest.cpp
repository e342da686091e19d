// The queue that carries the editor's edits to a CLAP host: a drag of any
// length reaches the host as begin, its last value, end; a host that does not
// drain the queue while many parameters change must still hear the end of
// every gesture it heard begin.
#include <gtest/gtest.h>

#include <vector>

#include "clap/adapter/EditQueue.h"

namespace tamblor {
namespace {

using Kind = ClapEditQueue::Kind;

constexpr std::uint16_t kBegin = 1, kValue = 2, kEnd = 3;

std::vector<ClapEdit> DrainAll(ClapEditQueue& queue) {
  std::vector<ClapEdit> edits;
  ClapEdit edit;
  while (queue.Peek(edit)) {
    edits.push_back(edit);
    queue.Pop();
  }
  return edits;
}

std::size_t Count(const std::vector<ClapEdit>& edits, std::uint16_t type) {
  std::size_t count = 0;
  for (const ClapEdit& edit : edits) count += edit.type == type ? 1 : 0;
  return count;
}

// Values of as many parameters as the queue holds, none of them replaced.
std::size_t FillWithValues(ClapEditQueue& queue) {
  std::size_t values = 0;
  for (std::uint32_t id = 100; queue.Push(ClapEdit{kValue, id, 0.5}, Kind::Value); ++id) ++values;
  return values;
}

TEST(ClapEditQueue, ALongDragWaitsAsItsGestureAndItsLastValue) {
  ClapEditQueue queue;
  ASSERT_TRUE(queue.Push(ClapEdit{kBegin, 4, 0.0}, Kind::GestureBegin));
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(queue.Push(ClapEdit{kValue, 4, i * 0.001}, Kind::Value));
  ASSERT_TRUE(queue.Push(ClapEdit{kEnd, 4, 0.0}, Kind::GestureEnd));
  const std::vector<ClapEdit> edits = DrainAll(queue);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].type, kBegin);
  EXPECT_EQ(edits[1].type, kValue);
  EXPECT_EQ(edits[1].value, 4999 * 0.001);
  EXPECT_EQ(edits[2].type, kEnd);
}

// A value replaces only the one after the parameter's latest gesture event,
// and never one of another parameter or one already taken out.
TEST(ClapEditQueue, AValueReplacesOnlyItsParametersWaitingValue) {
  ClapEditQueue queue;
  queue.Push(ClapEdit{kBegin, 1, 0.0}, Kind::GestureBegin);
  queue.Push(ClapEdit{kValue, 1, 0.1}, Kind::Value);
  queue.Push(ClapEdit{kValue, 2, 0.2}, Kind::Value);
  queue.Push(ClapEdit{kValue, 1, 0.3}, Kind::Value);
  queue.Push(ClapEdit{kEnd, 1, 0.0}, Kind::GestureEnd);
  queue.Push(ClapEdit{kValue, 1, 0.4}, Kind::Value);
  queue.Push(ClapEdit{kValue, 2, 0.5}, Kind::Value);
  const std::vector<ClapEdit> edits = DrainAll(queue);
  ASSERT_EQ(edits.size(), 5u);
  const std::uint16_t types[] = {kBegin, kValue, kValue, kEnd, kValue};
  const std::uint32_t ids[] = {1, 1, 2, 1, 1};
  const double values[] = {0.0, 0.3, 0.5, 0.0, 0.4};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    EXPECT_EQ(edits[i].type, types[i]) << i;
    EXPECT_EQ(edits[i].paramId, ids[i]) << i;
    EXPECT_EQ(edits[i].value, values[i]) << i;
  }

  queue.Push(ClapEdit{kValue, 3, 0.6}, Kind::Value);
  ClapEdit taken;
  ASSERT_TRUE(queue.Peek(taken));
  queue.Pop();
  queue.Push(ClapEdit{kValue, 3, 0.7}, Kind::Value);
  ASSERT_TRUE(queue.Peek(taken));
  EXPECT_EQ(taken.value, 0.7);
}

TEST(ClapEditQueue, ValuesThatFillTheQueueLeaveRoomForAGestureEnd) {
  ClapEditQueue queue;
  ASSERT_TRUE(queue.Push(ClapEdit{kBegin, 4, 0.0}, Kind::GestureBegin));
  EXPECT_EQ(FillWithValues(queue), ClapEditQueue::kCapacity - 1 - 1 - ClapEditQueue::kGestureReserve);
  EXPECT_TRUE(queue.Push(ClapEdit{kEnd, 4, 0.0}, Kind::GestureEnd));
  EXPECT_EQ(Count(DrainAll(queue), kEnd), 1u);
}

TEST(ClapEditQueue, AGestureBeginNeedsRoomForItsEnd) {
  ClapEditQueue queue;
  FillWithValues(queue);
  // The reserve takes whole gestures, then refuses a begin with one slot left.
  std::size_t begins = 0;
  while (queue.Push(ClapEdit{kBegin, 0, 0.0}, Kind::GestureBegin)) {
    ++begins;
    ASSERT_TRUE(queue.Push(ClapEdit{kEnd, 0, 0.0}, Kind::GestureEnd));
  }
  EXPECT_EQ(begins, ClapEditQueue::kGestureReserve / 2);
  EXPECT_EQ(Count(DrainAll(queue), kBegin), begins);
}

}  // namespace
}  // namespace tamblor
