// Owners for the system handles the commands open: each closes its handle when it goes out
// of scope, so every early return of a command releases what it opened.
#pragma once

#include <windows.h>

namespace nx {

// A kernel handle (file, process, snapshot). Both null and INVALID_HANDLE_VALUE mean none,
// because the kernel's functions disagree on which one reports failure.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { Close(); }

  bool Valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Closes now and reports whether the close succeeded (a file's last buffered bytes are
  // written here, so writers must look at it). True when there was nothing to close.
  bool Close() {
    if (!Valid()) return true;
    BOOL ok = CloseHandle(handle_);
    handle_ = nullptr;
    return ok != FALSE;
  }

 private:
  HANDLE handle_;
};

class ScopedRegKey {
 public:
  ScopedRegKey() = default;
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;
  ~ScopedRegKey() {
    if (key_) RegCloseKey(key_);
  }

  HKEY Get() const { return key_; }
  // For the Reg*Key functions to fill in.
  HKEY* Receive() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace nx
