// Owners for the Win32 handles the runtime makes: each frees what it holds when it goes out of
// scope, so every early return releases what was made before it. One template serves every kind;
// a kind only says what its "none" value is and how it is freed. DCs and selections have their
// own small owners because they are given back rather than freed, or undone rather than owned.
#pragma once

#include <windows.h>

#include <utility>

namespace nx {

// Owns one handle of the kind `Traits` describes: move-only, freed once.
template <typename Traits>
class Owned {
 public:
  using Handle = typename Traits::Handle;

  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Close(); }
  Owned(Owned&& other) noexcept : handle_(other.Release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  bool Valid() const { return Traits::IsValid(handle_); }
  explicit operator bool() const { return Valid(); }
  // Gives the handle up to the caller (or to Windows), who then owns it.
  Handle Release() { return std::exchange(handle_, Traits::kNone); }
  // Frees what is held and takes `handle` instead.
  void Reset(Handle handle = Traits::kNone) {
    Close();
    handle_ = handle;
  }
  // Frees now and reports whether the free succeeded: closing a file writes its last buffered
  // bytes, so writers must look. True when there was nothing to free.
  bool Close() {
    const Handle held = std::exchange(handle_, Traits::kNone);
    return !Traits::IsValid(held) || Traits::Free(held);
  }
  // For functions that hand a new handle back through a pointer; what was held is freed first.
  Handle* Receive() {
    Close();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::kNone;
};

// The traits of handle kinds whose "none" is null.
template <typename H>
struct NullMeansNone {
  using Handle = H;
  static constexpr H kNone = nullptr;
  static bool IsValid(H handle) { return handle != nullptr; }
};

// Kernel objects (files, processes, threads, snapshots). Both null and INVALID_HANDLE_VALUE mean
// none, because the kernel's functions disagree on which one reports failure.
struct KernelHandleTraits : NullMeansNone<HANDLE> {
  static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static bool Free(HANDLE handle) { return CloseHandle(handle) != FALSE; }
};
using KernelHandle = Owned<KernelHandleTraits>;

// GDI objects: bitmaps, regions, brushes, pens, fonts.
template <typename H>
struct GdiObjectTraits : NullMeansNone<H> {
  static bool Free(H handle) { return DeleteObject(handle) != FALSE; }
};
template <typename H>
using GdiObject = Owned<GdiObjectTraits<H>>;
using BitmapHandle = GdiObject<HBITMAP>;
using RegionHandle = GdiObject<HRGN>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;
using FontHandle = GdiObject<HFONT>;

struct IconTraits : NullMeansNone<HICON> {
  static bool Free(HICON icon) { return DestroyIcon(icon) != FALSE; }
};
using IconHandle = Owned<IconTraits>;

struct CursorTraits : NullMeansNone<HCURSOR> {
  static bool Free(HCURSOR cursor) { return DestroyCursor(cursor) != FALSE; }
};
using CursorHandle = Owned<CursorTraits>;

// A menu not attached to a window (an attached one is destroyed with its window).
struct MenuTraits : NullMeansNone<HMENU> {
  static bool Free(HMENU menu) { return DestroyMenu(menu) != FALSE; }
};
using MenuHandle = Owned<MenuTraits>;

struct AcceleratorTableTraits : NullMeansNone<HACCEL> {
  static bool Free(HACCEL table) { return DestroyAcceleratorTable(table) != FALSE; }
};
using AcceleratorTable = Owned<AcceleratorTableTraits>;

// Memory from GlobalAlloc; GlobalFree reports success with null.
struct GlobalMemoryTraits : NullMeansNone<HGLOBAL> {
  static bool Free(HGLOBAL memory) { return GlobalFree(memory) == nullptr; }
};
using GlobalMemory = Owned<GlobalMemoryTraits>;

// Memory the system allocated for the caller with LocalAlloc (FormatMessage's text, ...).
struct LocalMemoryTraits : NullMeansNone<HLOCAL> {
  static bool Free(HLOCAL memory) { return LocalFree(memory) == nullptr; }
};
using LocalMemory = Owned<LocalMemoryTraits>;

struct RegistryKeyTraits : NullMeansNone<HKEY> {
  static bool Free(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using RegistryKey = Owned<RegistryKeyTraits>;

// A library loaded with LoadLibrary, unloaded with FreeLibrary.
struct LibraryModuleTraits : NullMeansNone<HMODULE> {
  static bool Free(HMODULE module) { return FreeLibrary(module) != FALSE; }
};
using LibraryModule = Owned<LibraryModuleTraits>;

// A DC made with CreateCompatibleDC, deleted with DeleteDC.
struct MemoryDcTraits : NullMeansNone<HDC> {
  static bool Free(HDC dc) { return DeleteDC(dc) != FALSE; }
};
class MemoryDc : public Owned<MemoryDcTraits> {
 public:
  explicit MemoryDc(HDC compatible_with) : Owned(CreateCompatibleDC(compatible_with)) {}
};

// A window's DC given back with ReleaseDC: the client area's from GetDC (with a null window,
// the screen's), or one the caller got from GetWindowDC or GetDCEx for that window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(HWND window, HDC adopted) : window_(window), dc_(adopted) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// The DC of one WM_PAINT: BeginPaint here, EndPaint at scope end.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back at scope end, so the object is no
// longer selected when its owner deletes it. A null object selects nothing.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelect() {
    if (ok()) SelectObject(dc_, previous_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Sets a DC's background and text colours and restores them at scope end.
class ScopedColours {
 public:
  ScopedColours(HDC dc, COLORREF background, COLORREF text)
      : dc_(dc), background_(SetBkColor(dc, background)), text_(SetTextColor(dc, text)) {}
  ~ScopedColours() {
    SetBkColor(dc_, background_);
    SetTextColor(dc_, text_);
  }
  ScopedColours(const ScopedColours&) = delete;
  ScopedColours& operator=(const ScopedColours&) = delete;

 private:
  HDC dc_;
  COLORREF background_;
  COLORREF text_;
};

// A movable global block taken over from its maker and kept locked while it is read; unlocked
// and freed at scope end.
class LockedGlobalBlock {
 public:
  explicit LockedGlobalBlock(HGLOBAL block)
      : block_(block), data_(block != nullptr ? GlobalLock(block) : nullptr) {}
  ~LockedGlobalBlock() {
    if (data_ != nullptr) GlobalUnlock(block_.get());
  }
  LockedGlobalBlock(const LockedGlobalBlock&) = delete;
  LockedGlobalBlock& operator=(const LockedGlobalBlock&) = delete;
  const void* Data() const { return data_; }
  SIZE_T Size() const { return data_ != nullptr ? GlobalSize(block_.get()) : 0; }

 private:
  GlobalMemory block_;
  void* data_;
};

}  // namespace nx
