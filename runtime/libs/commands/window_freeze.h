// Keeps the user out of the program's top-level windows while a shell dialog runs: they are
// disabled for the life of the object and then given back exactly the enabled state each had.
#pragma once

#include <windows.h>

#include <vector>

#include "runtime/libs/library_service.h"

namespace nx {

class WindowFreeze {
 public:
  // Notes the active and foreground windows and disables every loaded top-level window
  // (service codes 2032 and 2033).
  explicit WindowFreeze(const LibraryService& service);
  // Restores the enabled states, then the foreground and the active window where they still exist.
  ~WindowFreeze();
  WindowFreeze(const WindowFreeze&) = delete;
  WindowFreeze& operator=(const WindowFreeze&) = delete;

  // The window that was active before: the dialog's owner. Null when there was none.
  HWND Owner() const { return active_; }

 private:
  struct Frozen {
    HWND window;
    BOOL was_enabled;
  };
  HWND active_ = nullptr;
  HWND foreground_ = nullptr;
  std::vector<Frozen> frozen_;
};

}  // namespace nx
