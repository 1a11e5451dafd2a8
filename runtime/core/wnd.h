// The framework's window object: the C++ object behind a live window or unit control.
// Service codes 2006 and 2007 hand these out; library code uses Handle() to reach the window.
#pragma once

#include <windows.h>

namespace nx {

class Wnd {
 public:
  Wnd() = default;
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;
  virtual ~Wnd() = default;

  HWND Handle() const { return hwnd_; }

 protected:
  HWND hwnd_ = nullptr;
};

}  // namespace nx
