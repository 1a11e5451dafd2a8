#include "runtime/units/button.h"

#include <windows.h>

#include <utility>

#include "runtime/units/button_picture.h"
#include "runtime/units/button_styles.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/property_clamps.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"

namespace nx {

bool ReadButtonBlock(std::span<const std::uint8_t> block, ButtonBlock* out) {
  *out = ButtonBlock{};
  BlockReader r(block, ButtonBlock::kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  ButtonBlock b;
  b.default_button = r.Int();
  b.horizontal_alignment = r.Int();
  b.vertical_alignment = r.Int();
  std::span<const std::uint8_t> picture = r.Bytes();
  b.picture.assign(picture.begin(), picture.end());
  std::span<const std::uint8_t> font = r.Bytes();
  b.font.assign(font.begin(), font.end());
  b.text = r.Text();
  if (!r.Ok()) return false;
  *out = std::move(b);
  return true;
}

std::vector<std::uint8_t> WriteButtonBlock(const ButtonBlock& b) {
  BlockWriter w(ButtonBlock::kHighestVersion);
  w.Int(b.default_button);
  w.Int(b.horizontal_alignment);
  w.Int(b.vertical_alignment);
  w.Bytes(b.picture);
  w.Bytes(b.font);
  w.Text(b.text);
  return w.Take();
}

namespace {

enum Own : std::int32_t {  // property index - 8
  kPicture = kButtonPicture - 8,
  kDefault = kButtonDefault - 8,
  kText = kButtonText - 8,
  kHorizontal = kButtonHorizontalAlignment - 8,
  kVertical = kButtonVerticalAlignment - 8,
  kFont = kButtonFont - 8,
};

class Button final : public ControlUnit {
 public:
  Button(std::uint32_t window_id, std::uint32_t unit_id, ButtonBlock block)
      : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    // A picture that cannot be shown is dropped; the text shows instead.
    picture_.Load(p_.picture, GetSysColor(COLOR_BTNFACE));
    style |= kButtonUnitStyle | HorizontalAlignBits(p_.horizontal_alignment) |
             VerticalAlignBits(p_.vertical_alignment) | static_cast<DWORD>(picture_.StyleBit());
    if (p_.default_button == 1) style |= BS_DEFPUSHBUTTON;
    if (!CreateControl(0, "BUTTON", p_.text.c_str(), style, left, top, width, height, parent, id)) {
      return false;
    }
    picture_.Show(hwnd_);
    font_.Set(p_.font);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    return true;
  }

  std::int32_t Set(std::int32_t index, const UnitValue& v) {
    switch (index) {
      case kPicture:
        p_.picture = CopyBytes(v.data, v.length);
        return 1;  // a new control shows the new picture
      case kDefault:
        p_.default_button = ClampFlag(v.number);
        // BM_SETSTYLE replaces the type bits, so whoever else watches the button's style (the
        // control restyling) hears of it; then the frame and face are drawn again.
        SendMessageA(hwnd_, BM_SETSTYLE, p_.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     FALSE);
        ReplaceStyleBits(kButtonTypeMask, p_.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        return 0;
      case kText:
        p_.text = v.text ? v.text : "";
        SetWindowTextA(hwnd_, p_.text.c_str());
        return 0;
      case kHorizontal:
        p_.horizontal_alignment = ClampChoice(v.number, 2);
        ReplaceStyleBits(kHorizontalAlignMask, HorizontalAlignBits(p_.horizontal_alignment));
        return 0;
      case kVertical:
        p_.vertical_alignment = ClampChoice(v.number, 2);
        ReplaceStyleBits(kVerticalAlignMask, VerticalAlignBits(p_.vertical_alignment));
        return 0;
      case kFont:
        p_.font = CopyBytes(v.data, v.length);
        font_.Set(p_.font);
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
        return 0;
      default:
        return 0;
    }
  }

  std::int32_t Get(std::int32_t index, UnitValue* out) const {
    switch (index) {
      case kPicture:
        Bytes(p_.picture, out);
        return 1;
      case kDefault:
        out->number = p_.default_button;
        return 1;
      case kText:
        out->text = p_.text.c_str();
        return 1;
      case kHorizontal:
        out->number = p_.horizontal_alignment;
        return 1;
      case kVertical:
        out->number = p_.vertical_alignment;
        return 1;
      case kFont:
        Bytes(p_.font, out);
        return 1;
      default:
        return 0;
    }
  }

  std::vector<std::uint8_t> CurrentBlock() const { return WriteButtonBlock(p_); }

 private:
  static void Bytes(const std::vector<std::uint8_t>& bytes, UnitValue* out) {
    out->data = bytes.data();
    out->length = static_cast<std::int32_t>(bytes.size());
  }

  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) override {
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    RaiseEvent(WindowId(), UnitId(), 0);
    *result = 0;
    return true;
  }

  ButtonBlock p_;
  UnitFont font_;
  ButtonPicture picture_;
};

using ButtonEntryPoints = ControlEntryPoints<Button, ButtonBlock, &ReadButtonBlock>;

std::int32_t VisitButtonTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                              void* context) {
  ButtonBlock b;
  if (!ReadButtonBlock(BlockSpan(block, length), &b)) return 0;
  if (IsStoredFont(b.font)) visit(FontFaceName(b.font), context);
  visit(b.text, context);
  return 1;
}

std::int32_t IsDefaultButton(Wnd* unit) {
  HWND hwnd = unit ? unit->Handle() : nullptr;
  if (!hwnd) return 0;
  return (GetWindowLongPtrA(hwnd, GWL_STYLE) & 0x1F) == BS_DEFPUSHBUTTON ? 1 : 0;
}

}  // namespace

extern const std::array<PropertyDescriptor, kButtonPropertyCount> kButtonProperties =
    UnitPropertyTable({
        kPropPicture,  // 8 picture
        kPropInt,      // 9 default button
        kPropText,     // 10 text
        kPropChoice,   // 11 alignments (1 of 2)
        kPropChoice,   // 12 alignments (2 of 2)
        kPropFont,     // 13 font
    });

void* ButtonInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&ButtonEntryPoints::Create);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&ButtonEntryPoints::SetProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&ButtonEntryPoints::GetBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&ButtonEntryPoints::GetProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitButtonTexts);
    case kIfDefaultButton:
      return reinterpret_cast<void*>(&IsDefaultButton);
    default:
      return nullptr;
  }
}

}  // namespace nx
