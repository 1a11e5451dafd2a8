// The window's message pre-filter, run for every message of the message loop before it is
// dispatched: unit pre-filters, dragging the window from anywhere, the dialog keys (Tab, Enter,
// Esc, arrows among option buttons, F1, Alt mnemonics) and the common events -1 to -12.
#include <cctype>
#include <string>

#include "runtime/core/application.h"
#include "runtime/core/gb18030.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/focus.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

const TypeDescriptor* TypeAt(const WindowRecord& record, std::int32_t position) {
  if (position < 0) return nullptr;
  auto unit = record.units.UnitAt(static_cast<std::uint32_t>(position));
  return unit ? WindowManager::Get().TypeOf(unit->type_id) : nullptr;
}

std::uint32_t FlagsAt(const WindowRecord& record, std::int32_t position) {
  const TypeDescriptor* type = TypeAt(record, position);
  return type ? type->flags : 0;
}

std::uint32_t UnitIdAt(const WindowRecord& record, std::int32_t position) {
  return position <= 0 ? 0 : record.units.IdAt(static_cast<std::uint32_t>(position));
}

// The unit's control is enabled and its type says it is the default button.
bool IsDefaultButton(const WindowRecord& record, std::int32_t position) {
  if (position <= 0 || !(FlagsAt(record, position) & kTypeButton)) return false;
  HWND control = WindowManager::LiveHandle(record, static_cast<std::uint32_t>(position));
  if (!control || !IsWindowEnabled(control)) return false;
  auto is_default = EntryOf<DefaultButtonFn>(TypeAt(record, position), kIfDefaultButton);
  return is_default &&
         is_default(WindowManager::LiveObject(record, static_cast<std::uint32_t>(position))) == 1;
}

// The mnemonic of a control's text: the character after a single "&".
bool HasMnemonic(HWND control, char key) {
  const std::string text = WindowTextOf(control);
  // A byte of a Chinese character is never the "&" nor the mnemonic.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    if (length != 1 || text[at] != '&') {
      at += length;
      continue;
    }
    const std::size_t next = at + 1;
    if (next < text.size() && text[next] == '&') {
      at = next + 1;
      continue;
    }
    return next < text.size() && CharacterLength(text, next) == 1 &&
           std::toupper(static_cast<unsigned char>(text[next])) == key;
  }
  return false;
}

// The character event for a typed character, which the window (a Unicode window) receives as
// UTF-16 units. Procedures see the character as the program's texts hold it: one event per
// byte, so a Chinese character comes as the two events of its two bytes, as it always came. A
// character outside the Basic Multilingual Plane arrives as two units: the first passes
// untouched (the control waits for its partner), the second raises the events of all four
// bytes. A procedure's replacement character takes the place of the typed one; true when a
// procedure swallows the character.
bool RaiseCharacterEvents(std::uint32_t window_id, std::uint32_t unit, MSG* msg) {
  thread_local wchar_t high_surrogate = 0;
  const auto typed = static_cast<wchar_t>(msg->wParam);
  if (typed >= 0xD800 && typed <= 0xDBFF) {
    high_surrogate = typed;
    return false;
  }
  std::wstring character(1, typed);
  if (typed >= 0xDC00 && typed <= 0xDFFF && high_surrogate) character.insert(0, 1, high_surrogate);
  high_surrogate = 0;
  const std::string bytes =
      msg->wParam < 0x80 ? std::string(1, static_cast<char>(msg->wParam)) : Narrow(character);
  for (char byte : bytes) {
    EventOutcome outcome = RaiseEvent(
        window_id, unit, kCharacter, {static_cast<std::uint32_t>(static_cast<unsigned char>(byte))});
    if (outcome.Swallows()) return true;
    if (outcome.has_value && outcome.value != 0) {
      // A new character: a byte below 0x80 is that character; a Chinese one is its code
      // (first byte high) as the program writes it.
      const std::uint32_t v = outcome.value;
      const std::string text =
          v > 0xFF ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                   : std::string(1, static_cast<char>(v));
      const std::wstring wide = Wide(text);
      if (wide.size() == 1) msg->wParam = wide[0];
      return false;
    }
  }
  return false;
}

// Raises the common event of a message; true when the message is to be swallowed. The Ctrl,
// Shift and Alt keys are asked only by the events that report them: every message of the window
// passes here (paints and timer ticks too), and each key's state is a call into the window
// system.
bool RaiseCommonEvent(const WindowRecord& record, std::int32_t position, MSG* msg) {
  std::uint32_t unit = UnitIdAt(record, position);
  std::uint32_t x = LOWORD(msg->lParam), y = HIWORD(msg->lParam);
  EventOutcome outcome;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
      outcome = RaiseEvent(record.window_id, unit, kLeftButtonDown, {x, y, CurrentKeyState()});
      break;
    case WM_LBUTTONUP:
      outcome = RaiseEvent(record.window_id, unit, kLeftButtonUp, {x, y, CurrentKeyState()});
      break;
    case WM_LBUTTONDBLCLK:
      outcome = RaiseEvent(record.window_id, unit, kLeftDoubleClick, {x, y, CurrentKeyState()});
      break;
    case WM_RBUTTONDOWN:
      outcome = RaiseEvent(record.window_id, unit, kRightButtonDown, {x, y, CurrentKeyState()});
      break;
    case WM_RBUTTONUP:
      outcome = RaiseEvent(record.window_id, unit, kRightButtonUp, {x, y, CurrentKeyState()});
      break;
    case WM_MOUSEMOVE:
      outcome = RaiseEvent(record.window_id, unit, kMouseMoved, {x, y, CurrentKeyState()});
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      outcome = RaiseEvent(record.window_id, unit, kKeyDown,
                           {static_cast<std::uint32_t>(msg->wParam & 0x1FFF), CurrentKeyState()});
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      outcome = RaiseEvent(record.window_id, unit, kKeyUp,
                           {static_cast<std::uint32_t>(msg->wParam & 0x1FFF), CurrentKeyState()});
      break;
    case WM_CHAR:
      return RaiseCharacterEvents(record.window_id, unit, msg);
    case WM_MOUSEWHEEL: {
      auto notches =
          static_cast<std::int32_t>(static_cast<short>(HIWORD(msg->wParam)) / WHEEL_DELTA);
      outcome = RaiseEvent(record.window_id, unit, kWheelTurned,
                           {static_cast<std::uint32_t>(notches), CurrentKeyState()});
      break;
    }
    default:
      return false;
  }
  return outcome.Swallows();
}

}  // namespace

bool WindowObject::PreTranslateMessage(MSG* msg) {
  HWND target = msg->hwnd;
  if (!hwnd_ || !target || (target != hwnd_ && !IsChild(hwnd_, target))) return false;
  bool key_message = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  // Keys for a disabled control go on untouched.
  if (key_message && !IsWindowEnabled(target)) return false;
  if (key_message && accelerators && TranslateAcceleratorW(hwnd_, accelerators.get(), msg))
    return true;
  if (embedded_) return false;
  WindowRecord* record = Record();
  if (!record) return false;
  WindowManager& windows = WindowManager::Get();

  // Units that filter messages themselves.
  for (std::uint32_t p = 1; p < record->units.Count(); ++p) {
    if (!(FlagsAt(*record, static_cast<std::int32_t>(p)) & kTypeHasPreFilter)) continue;
    auto filter = EntryOf<PreFilterFn>(TypeAt(*record, static_cast<std::int32_t>(p)), kIfPreFilter);
    Wnd* object = WindowManager::LiveObject(*record, p);
    if (!filter || !object) continue;
    // A filter may raise events whose procedures destroy the window and this object with it.
    std::weak_ptr<const void> life = Lifetime();
    if (filter(object, msg) == 1) return true;
    if (life.expired() || !hwnd_) return false;
  }

  std::int32_t position = target == hwnd_ ? 0 : windows.FindUnitByHandle(*record, target, false);

  // Dragging the window from anywhere.
  if (msg->message == WM_LBUTTONDOWN && properties_.drag_anywhere) {
    LPARAM at = MAKELPARAM(msg->pt.x, msg->pt.y);
    if (target == hwnd_) {
      PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, at);
    } else if (position > 0 && (FlagsAt(*record, position) & kTypeDragAnywhere)) {
      PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, at);
      return true;
    }
  }

  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && HandleKey(*record, msg))
    return true;

  if (position < 0) return false;
  return RaiseCommonEvent(*record, position, msg);
}

bool WindowObject::HandleKey(WindowRecord& record, MSG* msg) {
  WindowManager& windows = WindowManager::Get();
  auto key = static_cast<UINT>(msg->wParam);
  bool ctrl = GetKeyState(VK_CONTROL) & 0x8000, shift = GetKeyState(VK_SHIFT) & 0x8000,
       alt = GetKeyState(VK_MENU) & 0x8000;
  bool mnemonic =
      alt && !ctrl && !shift && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'));
  bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE && key != VK_F1 && !mnemonic && !arrow)
    return false;

  HWND focus = GetFocus();
  std::int32_t focused = focus && (focus == hwnd_ || IsChild(hwnd_, focus)) && focus != hwnd_
                             ? windows.FindUnitByHandle(record, focus, true)
                             : -1;
  // The focused unit may keep the key for itself.
  if (focused > 0) {
    auto claim = EntryOf<KeyClaimFn>(TypeAt(record, focused), kIfKeyClaim);
    std::uint32_t request =
        key | (ctrl ? kKeyCtrl : 0) | (shift ? kKeyShift : 0) | (alt ? kKeyAlt : 0);
    if (claim && claim(WindowManager::LiveObject(record, static_cast<std::uint32_t>(focused)),
                       request) == 1) {
      return false;
    }
  }

  switch (key) {
    case VK_TAB:
      if (ctrl || alt) return false;
      MoveFocus(record, focused, !shift, Traversal::kNormal);
      return true;
    case VK_RETURN:
      if (IsDefaultButton(record, focused)) {
        RaiseEvent(window_id_, UnitIdAt(record, focused), kClicked);
        return true;
      }
      if (properties_.enter_moves_focus) {
        MoveFocus(record, focused, true, Traversal::kNormal);
        return true;
      }
      for (std::uint32_t p = 1; p < record.units.Count(); ++p) {
        if (IsDefaultButton(record, static_cast<std::int32_t>(p))) {
          RaiseEvent(window_id_, record.units.IdAt(p), kClicked);
          return true;
        }
      }
      return false;
    case VK_ESCAPE:
      if (!properties_.esc_closes) return false;
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case VK_F1:
      return properties_.f1_opens_help && OpenHelp();
    default:
      break;
  }
  if (arrow) {
    if (!(FlagsAt(record, focused) & kTypeOptionButton)) return false;
    MoveFocus(record, focused, key == VK_RIGHT || key == VK_DOWN, Traversal::kOptions);
    return true;
  }
  // Alt + a letter or digit: the first unit whose text names it as its mnemonic.
  for (std::uint32_t p = 1; p < record.units.Count(); ++p) {
    auto position = static_cast<std::int32_t>(p);
    std::uint32_t flags = FlagsAt(record, position);
    HWND control = WindowManager::LiveHandle(record, p);
    if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
    if (!(flags &
          (kTypeOptionButton | kTypeButton | kTypeCheckBox | kTypeLabel | kTypeFocusContainer)) ||
        (flags & kTypeNeverShown) || !HasMnemonic(control, static_cast<char>(key))) {
      continue;
    }
    if (flags & kTypeCheckBox) {
      bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
      SendMessageW(control, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
      RaiseEvent(window_id_, record.units.IdAt(p), kClicked);
    } else if (flags & kTypeOptionButton) {
      for (std::uint32_t q = 1; q < record.units.Count(); ++q) {
        HWND other = WindowManager::LiveHandle(record, q);
        if (other && (FlagsAt(record, static_cast<std::int32_t>(q)) & kTypeOptionButton) &&
            GetParent(other) == GetParent(control)) {
          SendMessageW(other, BM_SETCHECK, q == p ? BST_CHECKED : BST_UNCHECKED, 0);
        }
      }
      RaiseEvent(window_id_, record.units.IdAt(p), kClicked);
    } else if (flags & kTypeButton) {
      RaiseEvent(window_id_, record.units.IdAt(p), kClicked);
    } else if (flags & kTypeLabel) {
      MoveFocus(record, position, true, Traversal::kNormal);
    } else {
      std::vector<std::uint32_t> inside =
          FocusCandidates(record, position, Traversal::kInsideContainer);
      if (!inside.empty()) SetFocus(WindowManager::LiveHandle(record, inside.front()));
    }
    return true;
  }
  return false;
}

bool WindowObject::OpenHelp() {
  std::string file = properties_.help_file;
  if (file.empty()) {
    // The program's default help file: the executable's name with the extension ".hlp".
    const Application& app = Application::Get();
    std::string name = app.ProgramFileName();
    std::size_t dot = name.find_last_of('.');
    file = app.ProgramFolder() + "\\" + name.substr(0, dot) + ".hlp";
  }
  const std::wstring wide_file = Wide(file);
  if (GetFileAttributesW(wide_file.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  if (properties_.help_topic != 0) {
    WinHelpW(hwnd_, wide_file.c_str(), HELP_CONTEXT,
             static_cast<ULONG_PTR>(properties_.help_topic));
  } else {
    WinHelpW(hwnd_, wide_file.c_str(), HELP_FINDER, 0);
  }
  help_opened_ = true;
  return true;
}

}  // namespace nx
