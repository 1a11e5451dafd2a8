#include "runtime/window/window_object.h"

#include <cstring>
#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/service.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/picture.h"
#include "runtime/window/colours.h"
#include "runtime/window/cursors.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/focus.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_shape.h"

namespace nx {
namespace {

constexpr char kDefaultClass[] = "NXWindow";

// Styles a border style sets or clears (the caption styles are worked out separately).
constexpr DWORD kBorderExStyles = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;

DWORD BorderExStyle(std::int32_t border) {
  switch (border) {
    case 3:
    case 4:
      return WS_EX_TOOLWINDOW;
    case 5:
    case 6:
      return WS_EX_CLIENTEDGE;
    default:
      return 0;
  }
}

bool BorderHasThickFrame(std::int32_t border) {
  return border == 1 || border == 3 || border == 5;
}

// Makes an icon of the given size from the bytes of an icon file; null when there is none.
// The bytes are a file, not a resource directory (whose 14-byte entries end in resource ids),
// so the picture module's directory walk picks the image, checked against the bytes.
HICON IconFromBytes(const std::vector<std::uint8_t>& bytes, int size) {
  return IconFromFileBytes(bytes.data(), bytes.size(), size, size);
}

}  // namespace

WindowObject::WindowObject(std::uint32_t window_id, bool embedded, WindowProperties properties)
    : window_id_(window_id),
      embedded_(embedded),
      properties_(std::move(properties)) {}

WindowObject::~WindowObject() = default;

WindowRecord* WindowObject::Record() const {
  return WindowManager::Get().FindRecord(window_id_);
}

WindowObject* WindowObject::CreateFromBlock(WindowProperties props, DWORD style, HWND owner,
                                            HMENU menu, int left, int top, int width, int height,
                                            std::uint32_t window_id,
                                            std::uint32_t /*item_id: kept by the window map*/,
                                            bool embedded) {
  // 1. The loader's bits.
  DWORD ex_style = 0;
  style |= WS_CLIPCHILDREN;
  // 2. Caption and frame.
  if (props.border_style != 0) {
    if (!props.title.empty() || props.control_box) {
      style |= WS_CAPTION;
      if (props.control_box) style |= WS_SYSMENU;
    }
    if (!embedded) style |= WS_DLGFRAME;
    if (BorderHasThickFrame(props.border_style)) style |= WS_THICKFRAME;
    ex_style |= BorderExStyle(props.border_style);
  }
  // 3. Boxes.
  if (props.maximize_box) style |= WS_MAXIMIZEBOX;
  if (props.minimize_box) style |= WS_MINIMIZEBOX;
  // 4. Start position.
  if (!embedded) {
    switch (props.start_position) {
      case 1:
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        break;
      case 2:
        style |= WS_MINIMIZE;
        break;
      case 3:
        if (style & WS_THICKFRAME) style |= WS_MAXIMIZE;
        break;
      default:
        break;
    }
  }
  // 5. Embedded windows are children; owned windows pop-ups.
  if (embedded) {
    style = (style & ~WS_THICKFRAME) | WS_CHILD;
  } else if (owner) {
    style = (style & ~(WS_POPUP | WS_CHILD)) | WS_POPUP;
  }
  // 6. Modal windows and windows without a taskbar button belong to the hidden owner.
  Application& app = Application::Get();
  if (!owner && (WindowManager::Get().loading_modal || props.show_in_taskbar == 0) &&
      app.RunMode() != 0) {
    owner = app.HiddenOwner();
  }

  // 7. The class, registered on first use.
  const char* class_name = props.class_name.empty() ? kDefaultClass : props.class_name.c_str();
  if (!Wnd::RegisterWndClass(class_name, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                             SystemCursor(IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  std::string title = props.title;
  auto* window = new WindowObject(window_id, embedded, std::move(props));
  if (!window->Wnd::Create(ex_style, class_name, title.c_str(), style, left, top, width, height,
                           owner, menu)) {
    delete window;
    return nullptr;
  }
  HWND hwnd = window->Handle();

  // 8. After creation. Windows gives every top-level window that is neither a child nor a
  // pop-up a caption; a window whose border style is 0 has none.
  if (window->properties_.border_style == 0 && !(style & (WS_CHILD | WS_POPUP))) {
    LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      s & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  RECT outer;
  GetWindowRect(hwnd, &outer);
  if (outer.right - outer.left != width || outer.bottom - outer.top != height) {
    MoveWindow(hwnd, left, top, width, height, FALSE);
  }
  window->ApplyIcons();
  window->ApplyShape();
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (window->properties_.always_on_top) window->ApplyTopmost();
  if (!window->properties_.close_allowed) window->ApplyCloseAllowed();
  // Background sound is not played by this runtime.
  return window;
}

bool WindowObject::StillAlive() const {
  return hwnd_ && IsWindow(hwnd_);
}

bool WindowObject::RaiseWindowEvent(std::int32_t event, std::uint32_t* result,
                                    std::initializer_list<std::uint32_t> args) {
  EventOutcome outcome = RaiseEvent(window_id_, 0, event, args);
  if (result) *result = outcome.value;
  return outcome.has_value;
}

void WindowObject::ApplyCaptionStyles() {
  if (!hwnd_) return;
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  if (properties_.border_style != 0) {
    if (!properties_.title.empty() || properties_.control_box) {
      style |= WS_CAPTION;
      if (properties_.control_box) style |= WS_SYSMENU;
    }
    if (!embedded_) style |= WS_DLGFRAME;
  }
  if (properties_.maximize_box) style |= WS_MAXIMIZEBOX;
  if (properties_.minimize_box) style |= WS_MINIMIZEBOX;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void WindowObject::ApplyBorderStyle() {
  if (!hwnd_) return;
  LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  ex = (ex & ~static_cast<LONG_PTR>(kBorderExStyles)) | BorderExStyle(properties_.border_style);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex);
  LONG_PTR style =
      GetWindowLongPtrW(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_DLGFRAME | WS_THICKFRAME);
  if (properties_.border_style != 0) style |= WS_DLGFRAME;
  if (BorderHasThickFrame(properties_.border_style)) style |= WS_THICKFRAME;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  ApplyCaptionStyles();
}

void WindowObject::ApplyIcons() {
  if (!hwnd_) return;
  IconHandle big(IconFromBytes(properties_.icon, GetSystemMetrics(SM_CXICON)));
  IconHandle small(IconFromBytes(properties_.icon, GetSystemMetrics(SM_CXSMICON)));
  HICON shown_big = big ? big.get() : small.get();
  HICON shown_small = small ? small.get() : big.get();
  if (shown_big == nullptr) {
    // The program's default pair is shared and never destroyed by a window.
    shown_big = WindowManager::Get().DefaultIcon(true);
    shown_small = WindowManager::Get().DefaultIcon(false);
  }
  // The window only shows the icons it is sent; the previous own pair is destroyed once it
  // no longer shows them.
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(shown_big));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shown_small));
  own_icon_big_ = std::move(big);
  own_icon_small_ = std::move(small);
}

void WindowObject::ApplyShape() {
  if (!hwnd_) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  RegionHandle region(
      MakeWindowShape(properties_.window_shape, r.right - r.left, r.bottom - r.top));
  if (!region && !shape_region_) return;
  // A region set on a window is the window's: Windows frees it, and the previous one, itself.
  // One it refuses stays ours and is deleted here.
  if (SetWindowRgn(hwnd_, region.get(), TRUE)) shape_region_ = region.Release();
}

void WindowObject::ApplyCloseAllowed() {
  if (!hwnd_) return;
  GetSystemMenu(hwnd_, TRUE);  // back to the standard menu
  if (!properties_.close_allowed) {
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (menu) DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
  }
}

void WindowObject::ApplyTopmost() {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, properties_.always_on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowObject::ApplyStartPosition() {
  if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
  switch (properties_.start_position) {
    case 0:
      ShowWindow(hwnd_, SW_SHOWNORMAL);
      break;
    case 1: {
      if (IsIconic(hwnd_) || IsZoomed(hwnd_)) {
        // Restoring raises the resized and moved events, whose procedures may destroy the
        // window and this object with it.
        std::weak_ptr<const void> life = Lifetime();
        ShowWindow(hwnd_, SW_RESTORE);
        if (life.expired() || !StillAlive()) return;
      }
      RECT r;
      GetWindowRect(hwnd_, &r);
      int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
      int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
      SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case 2:
      ShowWindow(hwnd_, SW_MINIMIZE);
      break;
    case 3:
      ShowWindow(hwnd_, SW_MAXIMIZE);
      break;
    default:
      break;
  }
}

void WindowObject::DropBackgroundPicture() {
  background_.Reset();
}

bool WindowObject::ShowAsLoaded() {
  if (!hwnd_) return false;
  // Showing raises the shown, moved, resized and activated events; a procedure may destroy the
  // window with this object before ShowWindow returns.
  std::weak_ptr<const void> life = Lifetime();
  auto gone = [&] { return life.expired() || !StillAlive(); };
  if (load_option != 0 || Application::Get().RunMode() == 0) {
    ShowWindow(hwnd_, SW_SHOW);
  } else if (properties_.start_position == 3) {
    if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    if (gone()) return false;
    ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
  } else if (properties_.start_position == 2) {
    ShowWindow(hwnd_, SW_SHOWMINIMIZED);
  } else {
    ShowWindow(hwnd_, SW_SHOW);
  }
  if (gone()) return false;
  // The unit that holds the focus (or the window) hears that it has it.
  HWND focus = GetFocus();
  WindowRecord* record = Record();
  if (!record || !focus || (focus != hwnd_ && !IsChild(hwnd_, focus))) return true;
  std::int32_t unit =
      focus == hwnd_ ? -1 : WindowManager::Get().FindUnitByHandle(*record, focus, true);
  RaiseEvent(window_id_, unit > 0 ? record->units.IdAt(static_cast<std::uint32_t>(unit)) : 0, kGotFocus);
  return !gone();
}

void WindowObject::BeginModal() {
  modal_ = true;
  disabled_windows_.clear();
  WindowManager& windows = WindowManager::Get();
  for (std::int32_t i = 0; i < windows.LoadedWindowCount(); ++i) {
    HWND other = windows.LoadedWindowHandle(i);
    if (!other || other == hwnd_ || !IsWindow(other) || GetParent(other)) continue;
    disabled_windows_.push_back({other, IsWindowEnabled(other) != 0});
    EnableWindow(other, FALSE);
  }
}

void WindowObject::EndModal() {
  for (const auto& [other, enabled] : disabled_windows_) {
    if (IsWindow(other)) EnableWindow(other, enabled ? TRUE : FALSE);
  }
  disabled_windows_.clear();
  modal_ = false;
}

void WindowObject::OnPaint() {
  PaintDc paint(hwnd_);
  HDC dc = paint.get();
  RECT clip;
  if (GetClipBox(dc, &clip) == NULLREGION || IsRectEmpty(&clip)) return;
  COLORREF background = ResolveColour(properties_.background_colour);
  // What the picture leaves uncovered gets the background colour.
  RegionHandle area(CreateRectRgnIndirect(&clip));
  RECT client;
  GetClientRect(hwnd_, &client);

  if (!properties_.background_picture.empty() && !background_) {
    background_.Reset(
        DecodePicture(properties_.background_picture.data(),
                      static_cast<std::int32_t>(properties_.background_picture.size())));
  }
  const int layout = properties_.picture_layout;
  if (layout == kLayoutTopLeft || layout == kLayoutTile || layout == kLayoutFit) {
    DrawPictureInRect(layout, dc, background_.get(), &client, &clip, area.get(), background);
  } else if (DrawPicture(background_.get(), dc, 0, 0, client.right, client.bottom, background)) {
    // Any other layout stretches the picture over the whole client area.
    SetRectRgn(area.get(), 0, 0, 0, 0);
  }
  BrushHandle brush(CreateSolidBrush(background));
  FillRgn(dc, area.get(), brush.get());
}

LRESULT WindowObject::OnClose() {
  std::uint32_t result = 0;
  // Event 12 (close requested), then event 1 (may close): a returned 0 cancels.
  for (std::int32_t event : {kWindowCloseRequested, kWindowMayClose}) {
    bool gave = RaiseWindowEvent(event, &result);
    if (!StillAlive()) return 0;
    if (gave && result == 0 && !embedded_ && load_option == 0) return 0;
  }
  EndModal();
  DestroyWindow(hwnd_);
  return 0;
}

void WindowObject::OnDestroy() {
  // However a modal window goes, the windows it made inert come back.
  EndModal();
  RaiseWindowEvent(kWindowDestroyed);
  if (!StillAlive()) return;
  if (help_opened_) {
    WinHelpW(hwnd_, nullptr, HELP_QUIT, 0);
    help_opened_ = false;
  }
  // A menu bar taken off its window is no longer destroyed with it.
  MenuHandle menu(GetMenu(hwnd_));
  if (menu) SetMenu(hwnd_, nullptr);
}

LRESULT WindowObject::OnActivate(WPARAM wp, LPARAM lp) {
  bool activating = LOWORD(wp) != WA_INACTIVE;
  bool top_level = !(GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD);
  if (activating && Application::Get().RunMode() != 0 && top_level && !embedded_ &&
      first_activation_done_ && !IsWindowEnabled(hwnd_)) {
    // A window disabled by a modal one hands the activation to that modal window.
    WindowMap& map = WindowManager::Get().Map();
    for (std::size_t i = 0; i < map.Count(); ++i) {
      WindowObject* other = LiveWindowOf(*map.At(i));
      if (other && other != this && other->Modal() && IsWindowVisible(other->Handle()) &&
          IsWindowEnabled(other->Handle())) {
        SetActiveWindow(other->Handle());
        return 0;
      }
    }
  }
  if (activating && !first_activation_done_) {
    first_activation_done_ = true;
    RaiseWindowEvent(kWindowFirstActivated);
    if (!StillAlive()) return 0;
  }
  if (activation_guard_ == 0) {
    // An activation change caused by the event procedure itself raises nothing.
    ++activation_guard_;
    RaiseWindowEvent(activating ? kWindowActivated : kWindowDeactivated);
    --activation_guard_;
    if (!StillAlive()) return 0;
  }
  if (!activating) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) remembered_focus_ = focus;
  }
  return Default(WM_ACTIVATE, wp, lp);
}

void WindowObject::OnSetFocus() {
  RaiseWindowEvent(kGotFocus);
  if (!StillAlive()) return;
  if (remembered_focus_ && IsWindow(remembered_focus_) && IsChild(hwnd_, remembered_focus_)) {
    SetFocus(remembered_focus_);
    return;
  }
  WindowRecord* record = Record();
  if (!record) return;
  std::int32_t unit = FirstFocusUnit(*record);
  if (unit > 0) SetFocus(WindowManager::LiveHandle(*record, static_cast<std::uint32_t>(unit)));
}

bool WindowObject::OnSetCursor(HWND hwnd, UINT hit_test) {
  if (hit_test != HTCLIENT) return false;
  WindowRecord* record = Record();
  if (!record) return false;
  std::int32_t position =
      hwnd == hwnd_ ? 0 : WindowManager::Get().FindUnitByHandle(*record, hwnd, true);
  if (position < 0 || static_cast<std::size_t>(position) >= record->cursors.size()) return false;
  HCURSOR cursor = static_cast<HCURSOR>(record->cursors[static_cast<std::size_t>(position)]);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

void WindowObject::OnMenuCommand(UINT id) {
  // Menu command ids are kMenuCommandBase + the menu item's position.
  WindowRecord* record = Record();
  if (!record || id < kMenuCommandBase) return;
  std::uint32_t position = id - kMenuCommandBase;
  if (!record->units.IsMenuItemAt(position)) return;
  RaiseEvent(window_id_, record->units.IdAt(position), kClicked);
}

LRESULT WindowObject::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills everything
    case WM_CLOSE:
      return OnClose();
    case WM_QUERYENDSESSION: {
      std::uint32_t result = 0;
      bool gave = RaiseWindowEvent(kWindowMayClose, &result);
      return (gave && result == 0 && !embedded_ && load_option == 0) ? FALSE : TRUE;
    }
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_ACTIVATE:
      return OnActivate(wp, lp);
    case WM_NCACTIVATE:
      if (!wp && properties_.keep_title_active) {
        return DefWindowProcW(hwnd_, WM_NCACTIVATE, IsWindowEnabled(hwnd_) ? TRUE : FALSE, lp);
      }
      break;
    case WM_SHOWWINDOW:
      RaiseWindowEvent(wp ? kWindowShown : kWindowHidden);
      if (!StillAlive()) return 0;
      break;
    case WM_MOVE:
      RaiseWindowEvent(kWindowMoved);
      return 0;
    case WM_SIZE:
      ApplyShape();
      SendMessageW(hwnd_, kMsgLayoutDocked, 0, 0);
      if (StillAlive()) RaiseWindowEvent(kWindowResized);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      RaiseWindowEvent(kLostFocus);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp))) return TRUE;
      break;
    case WM_COMMAND:
      if (lp == 0 && HIWORD(wp) == 0) {
        OnMenuCommand(LOWORD(wp));
        return 0;
      }
      break;
    case kMsgLayoutDocked:
      docking_enabled_ = loaded;
      return 0;
    case kMsgGetObject:
      return reinterpret_cast<LRESULT>(static_cast<Wnd*>(this));
    default:
      break;
  }
  return Default(msg, wp, lp);
}

void WindowObject::OnFinalMessage() {
  accelerators.Reset();
  // The record's cursors and slot belong to the window that holds the slot; a window object
  // that no longer holds it (or never did) leaves them to that one.
  WindowManager& windows = WindowManager::Get();
  if (windows.HoldsSlot(window_id_, 0, this)) {
    if (WindowRecord* record = Record()) {
      for (void*& cursor : record->cursors) ReplaceUnitCursor(cursor, nullptr);
    }
    windows.ReleaseSlot(window_id_, 0, this);
  }
  // Closing the last window ends the program's main loop.
  if (!windows.AnyWindowAlive() && Application::Get().main_loop_entered) PostQuitMessage(0);
  delete this;
}

}  // namespace nx
