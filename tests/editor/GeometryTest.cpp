/*
 * Checks two pieces of plain geometry: which frame of an image strip a value selects, and how
 * rectangles contain, intersect and join. No surface or effect is built, so each case goes
 * straight into the function under test. Rects are half-open, and touching or zero-width ones
 * follow rules of their own that the cases pin down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/FrameSelection.h"
#include "editor/Rect.h"

namespace tamblor {

namespace {

TEST(FrameSelectionTest, OffsetsOfTheTwoStrips) {
  struct Case {
    int frames, height;
    double value;
    int offset;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The offsets agree with rounding value * (frames - 1) to the nearest frame: 0.5 * 19 = 9.5 goes
  // up to 10, and 10 * 78 = 780. Values outside 0 to 1 end at the first or last frame, and NaN
  // selects frame 0.
  for (const Case c : {Case{20, 1560, 0.0, 0},
                       {20, 1560, 0.5, 780},
                       {20, 1560, 1.0, 1482},
                       {19, 1482, 0.0, 0},
                       {19, 1482, 0.5, 702},
                       {19, 1482, 1.0, 1404},
                       {20, 1560, 0.31622776601683794, 468},
                       {20, 1560, -3.0, 0},
                       {20, 1560, 7.0, 1482},
                       {20, 1560, nan, 0},
                       {1, 155, 0.7, 0}}) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, value " << c.value);
    BitmapRef strip{nullptr, 78, c.height, c.frames, false};
    EXPECT_EQ(SelectFrame(strip, c.value), (FrameOffset{0, c.offset}));
    // The same strip laid on its side: frames now follow each other in x, so the offset moves from
    // srcY to srcX.
    strip.framesHorizontal = true;
    strip.width = c.height, strip.height = 78;
    EXPECT_EQ(SelectFrame(strip, c.value), (FrameOffset{c.offset, 0}));
  }
}

TEST(RectTest, ContainsExcludesTheRightAndBottomEdgesAndTheEmptyRect) {
  const Rect r{27, 40, 105, 118};
  EXPECT_TRUE(r.Contains(27, 40));
  EXPECT_TRUE(r.Contains(104, 117));
  EXPECT_FALSE(r.Contains(105, 60));
  EXPECT_FALSE(r.Contains(60, 118));
  EXPECT_FALSE(r.Contains(26, 60));
  EXPECT_FALSE(Rect{}.Contains(0, 0));
  EXPECT_FALSE((Rect{0, 0, 0, 1}).Contains(0, 0));  // zero width: nothing inside, yet not "empty"
  EXPECT_FALSE((Rect{0, 0, 0, 1}).Empty());
}

TEST(RectTest, IntersectionRules) {
  struct Case {
    Rect a, b;
    bool intersects;
    Rect intersection;
  };
  // The order of the operands matters for rects that touch, and a touching pair yields a
  // zero-width or zero-height rect, not Rect{}. When Intersects is false, the intersection is
  // Rect{}.
  for (const Case c : {
           Case{{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
           Case{{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},  // sharing an edge counts
           Case{{10, 0, 20, 10}, {0, 0, 10, 10}, false, {}},              // ... from the left side only
           Case{{0, 0, 10, 10}, {11, 0, 20, 10}, false, {}},
           Case{{0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}},
           Case{{0, 0, 10, 10}, {}, false, {}},
           Case{{}, {}, false, {}},
       }) {
    SCOPED_TRACE(testing::Message() << c.a.L << "," << c.a.T << " vs " << c.b.L << "," << c.b.T);
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.a.Intersection(c.b), c.intersection);
  }
}

TEST(RectTest, UnionSkipsOnlyTheEmptyRect) {
  // Rect{} has to be neutral here: taken as a point at the origin it would stretch {3, 4, 5, 6} to
  // {0, 0, 5, 6}.
  EXPECT_EQ((Rect{}.Union(Rect{3, 4, 5, 6})), (Rect{3, 4, 5, 6}));
  EXPECT_EQ((Rect{3, 4, 5, 6}.Union(Rect{})), (Rect{3, 4, 5, 6}));
  EXPECT_EQ((Rect{27, 40, 105, 139}.Union(Rect{542, 40, 620, 118})), (Rect{27, 40, 620, 139}));
  // A degenerate but non-empty rect still stretches the union.
  EXPECT_EQ((Rect{5, 5, 5, 5}.Union(Rect{10, 10, 20, 20})), (Rect{5, 5, 20, 20}));
}

}  // namespace

}  // namespace tamblor
