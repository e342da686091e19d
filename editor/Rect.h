#pragma once

#include <algorithm>

namespace tamblor {

// Pixel rectangle; right and bottom are exclusive. Only (0, 0, 0, 0) counts as
// empty, so a degenerate rect such as (5, 5, 5, 5) still takes part in unions.
struct Rect {
  int L = 0, T = 0, R = 0, B = 0;

  constexpr bool Empty() const { return L == 0 && T == 0 && R == 0 && B == 0; }
  constexpr int W() const { return R - L; }
  constexpr int H() const { return B - T; }

  constexpr bool Contains(int x, int y) const { return !Empty() && L <= x && x < R && T <= y && y < B; }

  // Rects that only share an edge count as intersecting.
  constexpr bool Intersects(const Rect& o) const {
    return !Empty() && !o.Empty() && R >= o.L && L < o.R && B >= o.T && T < o.B;
  }

  constexpr Rect Intersection(const Rect& o) const {
    if (!Intersects(o)) return {};
    return {std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B)};
  }

  constexpr Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace tamblor
