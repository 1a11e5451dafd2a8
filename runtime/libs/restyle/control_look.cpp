// CmdSetControlLook: switching the restyled look on and off, attaching and detaching controls,
// the creation hook, and the window procedure of restyled controls. The procedure goes into a
// control's chain in the control's own character set: put into a Unicode control as an ANSI
// procedure, it would pass every text of the control through the system's ANSI code page (and
// put into an ANSI control as a Unicode one, it would turn the control into a Unicode one).
#include "runtime/libs/restyle/control_look.h"

#include <windows.h>

#include <commctrl.h>

#include "runtime/libs/arguments.h"
#include "runtime/libs/restyle/restyle_list.h"
#include "runtime/libs/restyle/restyle_paint.h"
#include "runtime/libs/restyle/restyle_state.h"
#include "runtime/libs/restyle/xp_style_commands.h"

namespace nx {
namespace {

// Process-wide and unguarded: all restyling happens on the thread that switched it on.
std::int32_t g_scheme = 1;
HHOOK g_hook = nullptr;

LRESULT CALLBACK RestyleProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The procedure chain of a control in its own character set (RestyleRecord::unicode).
WNDPROC ProcedureIn(HWND window, bool unicode) {
  return reinterpret_cast<WNDPROC>(unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                           : GetWindowLongPtrA(window, GWLP_WNDPROC));
}
WNDPROC PutProcedure(HWND window, bool unicode, WNDPROC procedure) {
  const auto value = reinterpret_cast<LONG_PTR>(procedure);
  return reinterpret_cast<WNDPROC>(unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, value)
                                           : SetWindowLongPtrA(window, GWLP_WNDPROC, value));
}
LRESULT CallPrevious(WNDPROC previous, bool unicode, HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  return unicode ? CallWindowProcW(previous, window, msg, wp, lp)
                 : CallWindowProcA(previous, window, msg, wp, lp);
}
LRESULT CallDefault(bool unicode, HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  return unicode ? DefWindowProcW(window, msg, wp, lp) : DefWindowProcA(window, msg, wp, lp);
}

void Redraw(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

// The state flags a control shows when it is attached.
std::uint32_t InitialState(HWND window, ControlKind kind) {
  auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
  std::uint32_t state = 0;
  if (style & WS_DISABLED) state |= kStateDisabled;
  if (GetFocus() == window) state |= kStateFocused;
  switch (kind) {
    case kKindPushButton:
    case kKindCheckBox:
    case kKindRadioButton: {
      if (kind == kKindPushButton && (style & 0x1F) == BS_DEFPUSHBUTTON) state |= kStateFirst;
      LRESULT check = SendMessageW(window, BM_GETCHECK, 0, 0);
      if (check == BST_CHECKED) state |= kStateSecond;
      if (check == BST_INDETERMINATE) state |= kStateIndeterminate;
      break;
    }
    case kKindEditField:
      if (style & ES_READONLY) state |= kStateReadOnly;
      break;
    case kKindComboBox:
      switch (style & 0x3) {
        case CBS_SIMPLE:
          state |= kStateComboSimple;
          break;
        case CBS_DROPDOWN:
          state |= kStateComboDropDown;
          break;
        case CBS_DROPDOWNLIST:
          state |= kStateComboDropDownList;
          break;
        default:
          break;
      }
      break;
    case kKindUpDown:
      if (style & UDS_HORZ) state |= kStateHorizontal;
      break;
    default:
      break;
  }
  return state;
}

// An up-down and the restyled edit it is the buddy of learn which side each other is on.
void JoinBuddy(RestyleRecord* updown) {
  auto style = static_cast<std::uint32_t>(GetWindowLongW(updown->window, GWL_STYLE));
  auto buddy = reinterpret_cast<HWND>(SendMessageW(updown->window, UDM_GETBUDDY, 0, 0));
  RestyleRecord* edit = buddy ? FindRestyled(buddy) : nullptr;
  if (!edit || edit->kind != kKindEditField || edit->passing_through) return;
  if (style & UDS_ALIGNLEFT) {
    updown->state |= kStateAlignLeft;
    edit->state |= kStateFirst;
  }
  if (style & UDS_ALIGNRIGHT) {
    updown->state |= kStateAlignRight;
    edit->state |= kStateSecond;
  }
  // The edit was drawn when it was attached: the line towards the up-down is new.
  if (style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) Redraw(edit->window);
}

void Attach(HWND window) {
  RestyleRecord* record = FindRestyled(window);
  if (record && !record->passing_through) return;
  auto kind = ClassifyControl(window);
  if (!kind || !IsRestyledKind(*kind)) return;
  std::uint32_t state = InitialState(window, *kind);
  if (record) {
    // Still in the chain from an earlier time: it takes up the look again where it sits.
    const RestyleRecord kept = *record;
    *record = {window, *kind, state, 0, 0, nullptr, kept.previous, kept.next, false, kept.unicode};
  } else {
    record = AddRestyled(window, *kind);
    if (!record) return;
    record->state = state;
    record->unicode = IsWindowUnicode(window) != FALSE;
    record->previous = PutProcedure(window, record->unicode, &RestyleProc);
  }
  if (*kind == kKindUpDown) JoinBuddy(record);
  Redraw(window);
}

void Detach(HWND window, bool redraw) {
  RestyleRecord* record = FindRestyled(window);
  if (!record || record->passing_through) return;
  if (ProcedureIn(window, record->unicode) == &RestyleProc) {
    PutProcedure(window, record->unicode, record->previous);
    RemoveRestyled(record);
  } else {
    // Another procedure subclassed the control after ours: putting ours back out would cut
    // that one off. Ours stays in the chain and only passes messages on.
    record->passing_through = true;
  }
  if (redraw) Redraw(window);
}

// Records whose windows are gone without ever telling us (a subclasser that unhooked ours).
void ForgetDeadRecords() {
  for (RestyleRecord* r = FirstRestyled(); r;) {
    RestyleRecord* next = r->next;
    if (!IsWindow(r->window)) RemoveRestyled(r);
    r = next;
  }
}

BOOL CALLBACK AttachChild(HWND window, LPARAM /*unused*/) {
  Attach(window);
  return TRUE;
}

BOOL CALLBACK AttachTree(HWND window, LPARAM /*unused*/) {
  Attach(window);
  EnumChildWindows(window, &AttachChild, 0);  // every descendant, not only the direct children
  return TRUE;
}

BOOL CALLBACK DetachChild(HWND window, LPARAM /*unused*/) {
  Detach(window, true);
  return TRUE;
}

BOOL CALLBACK DetachTree(HWND window, LPARAM /*unused*/) {
  Detach(window, true);
  EnumChildWindows(window, &DetachChild, 0);
  return TRUE;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wp, LPARAM lp) {
  if (code >= 0) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (message->message == WM_CREATE) Attach(message->hwnd);
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

void SwitchOn() {
  ForgetDeadRecords();
  EnumThreadWindows(GetCurrentThreadId(), &AttachTree, 0);
  g_hook = SetWindowsHookExW(WH_CALLWNDPROC, &CreationHook, nullptr, GetCurrentThreadId());
}

// The result of removing the hook, or 0 when restyling was off.
BOOL SwitchOff() {
  if (!g_hook && RestyledCount() == 0) return 0;
  EnumThreadWindows(GetCurrentThreadId(), &DetachTree, 0);
  // Controls the enumeration does not reach (under message-only windows) lose the look too.
  for (RestyleRecord* r = FirstRestyled(); r;) {
    RestyleRecord* next = r->next;
    if (!r->passing_through) Detach(r->window, IsWindow(r->window) != FALSE);
    r = next;
  }
  ForgetDeadRecords();
  if (!g_hook) return 0;  // the hook could not be installed: only the controls were restyled
  BOOL removed = UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  return removed;
}

// The parent's colours for the control, asked as for a button.
void AskParentColours(RestyleRecord* record) {
  HWND window = record->window;
  HWND parent = GetParent(window);
  if (!parent) return;
  HBRUSH brush = nullptr;
  COLORREF text = 0;
  {
    WindowDc dc(window);
    if (!dc) return;
    brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORBTN,
                                                  reinterpret_cast<WPARAM>(dc.get()),
                                                  reinterpret_cast<LPARAM>(window)));
    text = GetTextColor(dc.get());
  }
  record = FindRestyled(window);  // the parent may have destroyed the control meanwhile
  if (!record) return;
  LOGBRUSH info;
  record->background_brush = brush;
  record->background = brush && GetObjectW(brush, sizeof info, &info) == sizeof info
                           ? info.lbColor
                           : GetSysColor(COLOR_BTNFACE);
  record->text_colour = text;
}

LRESULT CALLBACK RestyleProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  RestyleRecord* record = FindRestyled(window);
  if (!record) return 0;
  WNDPROC previous = record->previous;
  const bool unicode = record->unicode;
  auto call_previous = [&]() { return CallPrevious(previous, unicode, window, msg, wp, lp); };
  if (record->passing_through || msg == WM_NCDESTROY) {
    LRESULT result = call_previous();
    if (msg == WM_NCDESTROY) {
      if (RestyleRecord* gone = FindRestyled(window)) RemoveRestyled(gone);
    }
    return result;
  }

  // Messages that bypass the look entirely.
  if ((msg == WM_LBUTTONDOWN && record->kind == kKindUpDown) ||
      (msg == EM_SETREADONLY && record->kind == kKindEditField)) {
    return call_previous();
  }
  if (msg == WM_DESTROY) {
    LRESULT result = call_previous();
    Detach(window, false);
    return result;
  }

  if (msg == WM_ERASEBKGND) {
    AskParentColours(record);
    record = FindRestyled(window);
    if (!record || record->passing_through) return call_previous();
  }
  std::uint32_t action = KindState(record, msg, wp, lp);
  if (action & kActCommon) action |= CommonState(record, msg, wp, lp);
  // Each procedure sees a message once, even when both handlers asked for it.
  if (action & kActPrevious) action &= ~kActPreviousAfter;
  if (action & kActDefault) action &= ~kActDefaultAfter;

  LRESULT result = 0;
  if (action & kActPrevious) result = call_previous();
  if (action & kActDefault) result = CallDefault(unicode, window, msg, wp, lp);
  if (action & kActDraw) {
    // The procedures just called may have destroyed the control or taken the look away.
    record = FindRestyled(window);
    const Scheme* scheme = SchemeOf(g_scheme);
    if (record && !record->passing_through && scheme && IsWindow(window))
      DrawRestyled(record, *scheme);
  }
  if (action & kActPreviousAfter) result = call_previous();
  if (action & kActDefaultAfter) result = CallDefault(unicode, window, msg, wp, lp);
  return (action & kActResult) ? static_cast<LRESULT>(action & 0xFFFF) : result;
}

}  // namespace

void CmdSetControlLook(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindInt;
  g_scheme = ArgAt(count, args, 0).AsInt();
  if (SchemeOf(g_scheme)) {
    SwitchOff();  // a new scheme: everything is attached afresh
    SwitchOn();
    result->low = 1;
    return;
  }
  result->low = static_cast<std::uint32_t>(SwitchOff());
}

std::int32_t ControlLookScheme() {
  return g_scheme;
}

bool ControlLookActive() {
  return g_hook != nullptr;
}

bool IsRestyled(HWND window) {
  const RestyleRecord* record = FindRestyled(window);
  return record && !record->passing_through;
}

std::size_t RestyledCount() {
  std::size_t n = 0;
  for (const RestyleRecord* r = FirstRestyled(); r; r = r->next) n += r->passing_through ? 0 : 1;
  return n;
}

std::size_t RestyleRecordCount() {
  std::size_t n = 0;
  for (const RestyleRecord* r = FirstRestyled(); r; r = r->next) ++n;
  return n;
}

WNDPROC RestyleWindowProcedure() {
  return &RestyleProc;
}

}  // namespace nx
