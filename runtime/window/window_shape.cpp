/*
 * Builds a window's outline region from its shape number and outer size; unknown shapes give null.
 */
#include "runtime/window/window_shape.h"

#include <algorithm>

#include "runtime/core/handles.h"

namespace nx {

HRGN MakeWindowShape(int shape, int width, int height) {
  switch (shape) {
    case 1:
      return CreateEllipticRgn(0, 0, width, height);
    case 2: {
      // The corner is a fifth of the smaller side: 200 by 100 gives 20.
      int corner = std::min(width / 5, height / 5);
      return CreateRoundRectRgn(0, 0, width, height, corner, corner);
    }
    case 3: {
      HRGN outer = CreateEllipticRgn(0, 0, width, height);
      RegionHandle inner(
          CreateEllipticRgn(width / 4, height / 4, width - width / 4, height - height / 4));
      // Removes the centred inner ellipse, half the outer size, leaving a ring.
      CombineRgn(outer, outer, inner.get(), RGN_DIFF);
      return outer;
    }
    default:
      return nullptr;
  }
}

}  // namespace nx
