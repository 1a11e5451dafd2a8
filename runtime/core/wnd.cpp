#include "runtime/core/wnd.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// The object being created by this thread, bound at the first message its window receives.
thread_local Wnd* t_creating = nullptr;

// The objects bound to windows, by handle. Every message of every window looks its object up
// here: kept in the process, the lookup costs no call into the window system (a window
// property would, and under Wine that is a round trip to its server per message).
class BoundObjects {
 public:
  void Bind(HWND hwnd, Wnd* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    objects_[hwnd] = object;
  }
  // Only the object bound to `hwnd` unbinds it.
  void Unbind(HWND hwnd, const Wnd* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(hwnd);
    if (it != objects_.end() && it->second == object) objects_.erase(it);
  }
  Wnd* Find(HWND hwnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(hwnd);
    return it == objects_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, Wnd*> objects_;
};

// Never destroyed: windows still end while static objects are destroyed at exit.
BoundObjects& Bound() {
  static BoundObjects& bound = *new BoundObjects;
  return bound;
}

}  // namespace

Wnd::~Wnd() {
  // An object deleted while its window still lives must not receive further messages.
  if (hwnd_) {
    HWND h = hwnd_;
    Detach();
    DestroyWindow(h);
  }
}

Wnd* Wnd::FromHandle(HWND hwnd) {
  return hwnd ? Bound().Find(hwnd) : nullptr;
}

bool Wnd::RegisterWndClass(const char* class_name, UINT class_style, HCURSOR cursor,
                           HBRUSH background, HICON icon) {
  const std::wstring name = Wide(class_name);
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, name.c_str(), &existing)) return true;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = class_style;
  wc.lpfnWndProc = &Wnd::ClassProc;
  wc.hInstance = instance;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0;
}

void Wnd::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  Bound().Bind(hwnd, this);
}

void Wnd::Detach() {
  if (!hwnd_) return;
  if (original_) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
  Bound().Unbind(hwnd_, this);
  hwnd_ = nullptr;
}

HWND Wnd::Create(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x,
                 int y, int width, int height, HWND parent, HMENU menu_or_id) {
  Wnd* outer = t_creating;
  t_creating = this;
  creating_ = true;
  HWND hwnd =
      CreateWindowExW(ex_style, Wide(class_name).c_str(), Wide(title).c_str(), style, x, y, width,
                      height, parent, menu_or_id, GetModuleHandleW(nullptr), nullptr);
  creating_ = false;
  t_creating = outer;
  if (!hwnd) {
    // The window was refused (its WM_NCCREATE or WM_CREATE failed) after it may already have
    // been bound and seen WM_NCDESTROY: the caller still owns the object and deletes it, so it
    // must not end itself as well.
    final_pending_ = false;
    Detach();
  }
  return hwnd;
}

HWND Wnd::CreateSubclassed(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                           int x, int y, int width, int height, HWND parent, HMENU menu_or_id) {
  HWND hwnd =
      CreateWindowExW(ex_style, Wide(class_name).c_str(), Wide(title).c_str(), style, x, y, width,
                      height, parent, menu_or_id, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return nullptr;
  Attach(hwnd);
  // Subclassed through the W function, so the control stays a Unicode window.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Wnd::SubclassProc)));
  return hwnd;
}

LRESULT Wnd::Default(UINT msg, WPARAM wp, LPARAM lp) {
  if (original_) return CallWindowProcW(original_, hwnd_, msg, wp, lp);
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

bool Wnd::Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lp);
      break;
    case WM_NOTIFY:
      child = lp ? reinterpret_cast<const NMHDR*>(lp)->hwndFrom : nullptr;
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
      child = reinterpret_cast<HWND>(lp);
      break;
    case WM_DRAWITEM:
      child = lp ? reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem : nullptr;
      break;
    case WM_DELETEITEM:
      child = lp ? reinterpret_cast<const DELETEITEMSTRUCT*>(lp)->hwndItem : nullptr;
      break;
    case WM_COMPAREITEM:
      child = lp ? reinterpret_cast<const COMPAREITEMSTRUCT*>(lp)->hwndItem : nullptr;
      break;
    default:
      return false;
  }
  Wnd* target = FromHandle(child);
  if (!target) return false;
  // The child is handling a message of its own now: an event procedure it raises may destroy
  // it, and it must not end before its handler has returned. Its owner may still delete it
  // outright (a part owned by another object), which the lifetime shows.
  std::weak_ptr<const void> life = target->Lifetime();
  ++target->depth_;
  bool handled = target->OnReflectedMessage(msg, wp, lp, result);
  if (life.expired()) return handled;
  --target->depth_;
  target->EndIfFinished();
  return handled;
}

void Wnd::EndIfFinished() {
  if (final_pending_ && depth_ == 0 && !creating_) {
    // Nothing of the object runs any more: it may end its own life now.
    final_pending_ = false;
    OnFinalMessage();
  }
}

LRESULT Wnd::Route(Wnd* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT reflected = 0;
  if (Reflect(msg, wp, lp, &reflected)) return reflected;

  // A handler may raise an event whose procedure ends the window; an object that ends itself
  // waits for its handlers to return (depth_), but one owned by another object (an edit box's
  // spin) may be deleted by its owner meanwhile, which the lifetime shows.
  std::weak_ptr<const void> life = self->Lifetime();
  ++self->depth_;
  LRESULT result = self->WindowProc(msg, wp, lp);
  if (life.expired()) return result;
  --self->depth_;

  if (msg == WM_NCDESTROY) {
    // The window is gone: detach, so no later message reaches the object.
    if (self->hwnd_ == hwnd) self->Detach();
    self->final_pending_ = true;
  }
  self->EndIfFinished();
  return result;
}

LRESULT CALLBACK Wnd::ClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* self = FromHandle(hwnd);
  if (!self && t_creating) {
    // The first message of a window being created by Create(): bind it now.
    self = t_creating;
    t_creating = nullptr;
    self->Attach(hwnd);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return Route(self, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Wnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* self = FromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return Route(self, hwnd, msg, wp, lp);
}

}  // namespace nx
