// The framework's window object: the C++ object behind a live window or unit control, and the
// thin layer that routes a window's messages to it.
//
// One shared window procedure binds the object at WM_NCCREATE (our own classes) or by
// subclassing (system controls such as "BUTTON"), forwards every message to WindowProc, and
// detaches the object after WM_NCDESTROY so no message ever reaches a destroyed object. The
// binding is kept in a table of the process, keyed by window handle.
// Parents reflect child notifications (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM,
// WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM, scrolls) back to the child's object first.
#pragma once

#include <windows.h>

#include <memory>

namespace nx {

// One of the system's cursors by its IDC_ number (IDC_ARROW, IDC_HAND, ...).
inline HCURSOR SystemCursor(LPCSTR idc) {
  return LoadCursorW(nullptr, MAKEINTRESOURCEW(reinterpret_cast<ULONG_PTR>(idc)));
}

class Wnd {
 public:
  Wnd() = default;
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;
  virtual ~Wnd();

  HWND Handle() const { return hwnd_; }

  // Expires when the object is deleted. Code that calls out to something that may destroy the
  // window (an event procedure, a message that raises one) and with it this object keeps one
  // and checks it before it touches the object again.
  std::weak_ptr<const void> Lifetime() const { return life_; }

  // The object bound to `hwnd`, or null.
  static Wnd* FromHandle(HWND hwnd);

  // Windows are Unicode windows: the class name and the title are the program's texts, given to
  // Windows as UTF-16, so no text of theirs passes through the system's ANSI code page.
  // Creates a window of a class registered with Wnd::ClassProc as its procedure (see
  // RegisterWndClass) and binds this object to it. Returns the handle or null. On failure the
  // object belongs to the caller even when its window received messages before it was
  // refused: OnFinalMessage is not called for a window that never came to be.
  HWND Create(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y,
              int width, int height, HWND parent, HMENU menu_or_id);
  // Creates a window of a system class (e.g. "BUTTON") and subclasses it.
  HWND CreateSubclassed(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                        int x, int y, int width, int height, HWND parent, HMENU menu_or_id);

  // Registers a window class whose procedure binds Wnd objects. Repeated calls are harmless.
  static bool RegisterWndClass(const char* class_name, UINT class_style, HCURSOR cursor,
                               HBRUSH background, HICON icon = nullptr);

  // The message pre-translation step of the message loop.
  virtual bool PreTranslateMessage(MSG* /*msg*/) { return false; }

  static LRESULT CALLBACK ClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 protected:
  // Every message of the window. The default passes it on with Default().
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }
  // The subclassed control's own procedure, or DefWindowProcW.
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
  // A notification the parent reflected back to this control. True when handled.
  virtual bool OnReflectedMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/, LRESULT* /*result*/) {
    return false;
  }
  // Called after WM_NCDESTROY, when the handle is already detached and no message of this
  // object is being handled any more (a window destroyed from inside one of its own handlers
  // gets the call when the outermost handler returns). An object that owns itself deletes
  // itself here.
  virtual void OnFinalMessage() {}

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT Route(Wnd* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  void Attach(HWND hwnd);
  void Detach();
  // Calls OnFinalMessage once the window is gone and no handler of the object runs any more.
  void EndIfFinished();

  WNDPROC original_ = nullptr;  // set for subclassed system controls
  int depth_ = 0;               // messages of this object being handled right now
  bool final_pending_ = false;  // WM_NCDESTROY seen, OnFinalMessage not yet called
  bool creating_ = false;       // inside Create: a refused window is the caller's to clean up
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace nx
