// Where the picture box puts a picture (or an animation's composed frame) of a given size in
// its client area, by display mode.
#pragma once

#include <windows.h>

namespace nx {

// 0: natural size at the top-left corner; 1 and 3: stretched over the client area; 2: natural
// size where it fits, else scaled down by the smaller of the two ratios (sizes truncated),
// and centred. Modes outside 0-3 place as 0.
inline RECT PlacePicture(const RECT& client, int width, int height, int mode) {
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  switch (mode) {
    case 1:
    case 3:
      return client;
    case 2: {
      int w = width, h = height;
      if (w > 0 && h > 0 && (w > cw || h > ch)) {
        const double by_width = static_cast<double>(cw) / w,
                     by_height = static_cast<double>(ch) / h;
        const double scale = by_width < by_height ? by_width : by_height;
        w = static_cast<int>(w * scale);
        h = static_cast<int>(h * scale);
      }
      const int left = client.left + (cw - w) / 2, top = client.top + (ch - h) / 2;
      return {left, top, left + w, top + h};
    }
    default:
      return {client.left, client.top, client.left + width, client.top + height};
  }
}

}  // namespace nx
