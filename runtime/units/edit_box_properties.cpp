// What writing and reading the edit box's properties does. The stored values themselves are
// kept by the field table (edit_box.h); here are the side effects of a write and the
// properties the control itself holds: the content, the password character and the selection.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/core/gb18030.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/units/border_style.h"
#include "runtime/units/edit_box_control.h"

namespace nx {
namespace {

// The first character of a text: one byte, or a double-byte character (first byte high). The
// block keeps one 16-bit word, which a four-byte character does not fit: that one masks with '*'.
std::uint16_t FirstCharacter(const char* text) {
  if (!text || !text[0]) return 0;
  const std::string_view view(text);
  auto first = static_cast<unsigned char>(text[0]);
  switch (CharacterLength(view, 0)) {
    case 2:
      return static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(text[1]));
    case 4:
      return '*';
    default:
      return first;
  }
}

std::string CharacterText(std::uint16_t c) {
  if (c == 0) return {};
  if (c > 0xFF) return {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::int32_t EditBox::AfterSet(std::int32_t property, bool changed) {
  switch (property) {
    case kEditBorderStyle:
      ApplyBorderStyle(hwnd_, p_.border_style);
      if (spin_) spin_->SetClientEdge(SpinEdgeFor(p_.border_style));
      return 0;
    case kEditTextColour:
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case kEditBackColour:
      MakeBrush();
      RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
      return 0;
    case kEditFont:
      ApplyFont();
      return 0;
    case kEditMaxLength:
      SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(p_.max_length), 0);
      return 0;
    // These shape the control itself: a change needs a new one.
    case kEditHideSelection:
    case kEditMultiLine:
    case kEditScrollBars:
    case kEditAlignment:
    case kEditLetterCase:
    case kEditSpin:
      return changed ? 1 : 0;
    case kEditInputMode:
      SendPasswordChar(p_.input_mode == kEditPassword ? p_.password_char : 0);
      SendMessageW(hwnd_, EM_SETREADONLY, p_.input_mode == kEditReadOnly, 0);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case kEditSpinMinimum:
    case kEditSpinMaximum:
      if (spin_) spin_->SetRange(p_.spin_minimum, p_.spin_maximum);
      return 0;
    // Bindings to data-source units: those units are not part of this runtime, so there is
    // no bound value to read; the names are kept.
    default:
      return 0;
  }
}

std::int32_t EditBox::SetOwn(std::int32_t property, const UnitValue& v) {
  auto n = static_cast<std::int32_t>(v.number);
  switch (property) {
    case kEditContent:
      SetContent(v.text ? v.text : "");
      return 0;
    case kEditPasswordChar:
      p_.password_char = FirstCharacter(v.text);
      if (p_.input_mode == kEditPassword) {
        SendPasswordChar(p_.password_char);
        InvalidateRect(hwnd_, nullptr, TRUE);
      }
      return 0;
    case kEditSelectionStart: {
      Selection now = LiveSelection();
      if (n == -1) {
        Select(static_cast<int>(WindowTextOf(hwnd_).size()), 0);
      } else {
        Select(std::max(0, n), now.length);
      }
      return 0;
    }
    case kEditSelectionLength: {
      if (n == -1) {
        Select(0, static_cast<int>(WindowTextOf(hwnd_).size()));
      } else {
        Select(LiveSelection().start, std::max(0, n));
      }
      return 0;
    }
    case kEditSelectedText:
      SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(v.text).c_str()));
      return 0;
    default:
      return 0;
  }
}

std::int32_t EditBox::GetOwn(std::int32_t property, UnitValue* out) {
  switch (property) {
    case kEditContent:
      scratch_ = WindowTextOf(hwnd_);
      out->text = scratch_.c_str();
      return 1;
    case kEditPasswordChar:
      scratch_ = CharacterText(p_.password_char);
      out->text = scratch_.c_str();
      return 1;
    case kEditSelectionStart:
      out->number = LiveSelection().start;
      return 1;
    case kEditSelectionLength:
      out->number = LiveSelection().length;
      return 1;
    case kEditSelectedText: {
      Selection s = LiveSelection();
      std::string text = WindowTextOf(hwnd_);
      std::size_t start = std::min(text.size(), static_cast<std::size_t>(std::max(0, s.start)));
      scratch_ = text.substr(start, static_cast<std::size_t>(std::max(0, s.length)));
      out->text = scratch_.c_str();
      return 1;
    }
    default:
      return 0;
  }
}

// The content and the selection as they stand now, so a rebuilt box keeps them.
std::vector<std::uint8_t> EditBox::CurrentBlock() {
  EditBoxBlock b = p_;
  b.content = WindowTextOf(hwnd_);
  Selection s = LiveSelection();
  b.selection_start = s.start;
  b.selection_length = s.length;
  return WriteEditBoxBlock(b);
}

}  // namespace nx
