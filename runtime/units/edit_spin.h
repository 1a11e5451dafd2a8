// The spin control ("msctls_updown32") an edit box may carry against its right edge: a sibling
// of the edit box that follows it (place, size, visibility, enabled state, Z order) and reports
// its arrows to it. Its own position is never used.
#pragma once

#include <windows.h>

#include "runtime/core/wnd.h"

namespace nx {

class EditSpin final : public Wnd {
 public:
  // Told of each arrow press: -1 down, 1 up.
  class Listener {
   public:
    virtual void OnSpin(int direction) = 0;

   protected:
    ~Listener() = default;
  };

  static constexpr int kWidth = 18;

  explicit EditSpin(Listener* listener) : listener_(listener) {}

  // Creates the spin beside `edit` (same parent, control id `id`), with a sunken edge when
  // `client_edge`; shown and enabled as the edit box is. False when it cannot be made.
  bool Create(HWND edit, UINT id, bool client_edge, int minimum, int maximum);

  // The range, smaller value first whatever the order given.
  void SetRange(int minimum, int maximum);
  void SetClientEdge(bool on);
  // Moves the spin to the edit box's parent if it is elsewhere, and against its right edge,
  // directly behind it in the Z order.
  void Follow(HWND edit);

 private:
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

  Listener* listener_;
};

}  // namespace nx
