#include "runtime/units/check_box.h"

#include <windows.h>

#include <utility>

#include "runtime/core/handles.h"
#include "runtime/units/button_picture.h"
#include "runtime/units/button_styles.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/property_clamps.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"

namespace nx {

bool ReadCheckBoxBlock(std::span<const std::uint8_t> block, CheckBoxBlock* out) {
  *out = CheckBoxBlock{};
  BlockReader r(block, CheckBoxBlock::kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  CheckBoxBlock b;
  b.push_like = r.Int();
  b.flat = r.Int();
  b.text_on_left = r.Int();
  b.horizontal_alignment = r.Int();
  b.vertical_alignment = r.Int();
  b.text_colour = r.Dword();
  b.background_colour = r.Dword();
  b.checked = r.Int();
  std::span<const std::uint8_t> picture = r.Bytes();
  b.picture.assign(picture.begin(), picture.end());
  std::span<const std::uint8_t> font = r.Bytes();
  b.font.assign(font.begin(), font.end());
  b.text = r.Text();
  if (r.Version() >= 2) {
    b.data_source = r.Text();
    b.data_column = r.Text();
  }
  if (!r.Ok()) return false;
  *out = std::move(b);
  return true;
}

std::vector<std::uint8_t> WriteCheckBoxBlock(const CheckBoxBlock& b) {
  BlockWriter w(CheckBoxBlock::kHighestVersion);
  w.Int(b.push_like);
  w.Int(b.flat);
  w.Int(b.text_on_left);
  w.Int(b.horizontal_alignment);
  w.Int(b.vertical_alignment);
  w.Dword(b.text_colour);
  w.Dword(b.background_colour);
  w.Int(b.checked);
  w.Bytes(b.picture);
  w.Bytes(b.font);
  w.Text(b.text);
  w.Text(b.data_source);
  w.Text(b.data_column);
  return w.Take();
}

namespace {

enum Own : std::int32_t {  // property index - 8
  kPicture = kCheckBoxPicture - 8,
  kPushLike = kCheckBoxPushLike - 8,
  kFlat = kCheckBoxFlat - 8,
  kText = kCheckBoxText - 8,
  kTextOnLeft = kCheckBoxTextOnLeft - 8,
  kHorizontal = kCheckBoxHorizontalAlignment - 8,
  kVertical = kCheckBoxVerticalAlignment - 8,
  kTextColour = kCheckBoxTextColour - 8,
  kBackColour = kCheckBoxBackColour - 8,
  kFont = kCheckBoxFont - 8,
  kChecked = kCheckBoxChecked - 8,
  kDataSource = kCheckBoxDataSource - 8,
  kDataColumn = kCheckBoxDataColumn - 8,
};

class CheckBox final : public ControlUnit {
 public:
  CheckBox(std::uint32_t window_id, std::uint32_t unit_id, CheckBoxBlock block)
      : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    MakeBrush();
    picture_.Load(p_.picture, ResolveColour(p_.background_colour));
    style |= kButtonUnitStyle | BS_AUTOCHECKBOX | HorizontalAlignBits(p_.horizontal_alignment) |
             VerticalAlignBits(p_.vertical_alignment) | static_cast<DWORD>(picture_.StyleBit());
    if (p_.push_like == 1) style |= BS_PUSHLIKE;
    if (p_.flat == 1) style |= BS_FLAT;
    if (p_.text_on_left == 1) style |= BS_LEFTTEXT;
    if (!CreateControl(0, "BUTTON", p_.text.c_str(), style, left, top, width, height, parent, id)) {
      return false;
    }
    picture_.Show(hwnd_);
    font_.Set(p_.font);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    SendMessageA(hwnd_, BM_SETCHECK, p_.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
  }

  std::int32_t Set(std::int32_t index, const UnitValue& v) {
    auto flag = [&](std::int32_t* stored, LONG_PTR bit) {
      *stored = ClampFlag(v.number);
      ReplaceStyleBits(bit, *stored ? bit : 0);
    };
    switch (index) {
      case kPicture:
        p_.picture = CopyBytes(v.data, v.length);
        return 1;  // a new control shows the new picture
      case kPushLike:
        flag(&p_.push_like, BS_PUSHLIKE);
        return 0;
      case kFlat:
        flag(&p_.flat, BS_FLAT);
        return 0;
      case kTextOnLeft:
        flag(&p_.text_on_left, BS_LEFTTEXT);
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
      case kTextColour:
        p_.text_colour = static_cast<std::uint32_t>(v.number);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kBackColour:
        p_.background_colour = static_cast<std::uint32_t>(v.number);
        MakeBrush();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kFont:
        p_.font = CopyBytes(v.data, v.length);
        font_.Set(p_.font);
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
        return 0;
      case kChecked:
        p_.checked = static_cast<std::int32_t>(v.number);
        SendMessageA(hwnd_, BM_SETCHECK, p_.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
      // Bindings to data-source units: those units are not part of this runtime, so there is
      // no bound value to read; the names are kept.
      case kDataSource:
        p_.data_source = v.text ? v.text : "";
        return 0;
      case kDataColumn:
        p_.data_column = v.text ? v.text : "";
        return 0;
      default:
        return 0;
    }
  }

  std::int32_t Get(std::int32_t index, UnitValue* out) {
    switch (index) {
      case kPicture:
        Bytes(p_.picture, out);
        return 1;
      case kPushLike:
        out->number = p_.push_like;
        return 1;
      case kFlat:
        out->number = p_.flat;
        return 1;
      case kText:
        out->text = p_.text.c_str();
        return 1;
      case kTextOnLeft:
        out->number = p_.text_on_left;
        return 1;
      case kHorizontal:
        out->number = p_.horizontal_alignment;
        return 1;
      case kVertical:
        out->number = p_.vertical_alignment;
        return 1;
      case kTextColour:
        out->number = p_.text_colour;
        return 1;
      case kBackColour:
        out->number = p_.background_colour;
        return 1;
      case kFont:
        Bytes(p_.font, out);
        return 1;
      case kChecked:
        out->number = ReadChecked();
        return 1;
      case kDataSource:
        out->text = p_.data_source.c_str();
        return 1;
      case kDataColumn:
        out->text = p_.data_column.c_str();
        return 1;
      default:
        return 0;
    }
  }

  // The control's state is the truth (the user toggles it): a rebuilt box keeps it.
  std::vector<std::uint8_t> CurrentBlock() {
    ReadChecked();
    return WriteCheckBoxBlock(p_);
  }

 private:
  static void Bytes(const std::vector<std::uint8_t>& bytes, UnitValue* out) {
    out->data = bytes.data();
    out->length = static_cast<std::int32_t>(bytes.size());
  }

  std::int32_t ReadChecked() {
    p_.checked = SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    return p_.checked;
  }

  void MakeBrush() {
    brush_ = GdiObject<HBRUSH>(CreateSolidBrush(ResolveColour(p_.background_colour)));
  }

  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) override {
    switch (msg) {
      case WM_COMMAND:
        // The auto-check style has toggled the state already: the procedure reads the new one.
        if (HIWORD(wp) != BN_CLICKED) return false;
        RaiseEvent(WindowId(), UnitId(), 0);
        *result = 0;
        return true;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        auto dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ResolveColour(p_.text_colour));
        SetBkColor(dc, ResolveColour(p_.background_colour));
        *result = reinterpret_cast<LRESULT>(brush_.get());
        return true;
      }
      default:
        return false;
    }
  }

  CheckBoxBlock p_;
  UnitFont font_;
  ButtonPicture picture_;
  GdiObject<HBRUSH> brush_;
};

using CheckBoxEntryPoints = ControlEntryPoints<CheckBox, CheckBoxBlock, &ReadCheckBoxBlock>;

std::int32_t VisitCheckBoxTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                                void* context) {
  CheckBoxBlock b;
  if (!ReadCheckBoxBlock(BlockSpan(block, length), &b)) return 0;
  if (IsStoredFont(b.font)) visit(FontFaceName(b.font), context);
  visit(b.text, context);
  visit(b.data_source, context);
  visit(b.data_column, context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kCheckBoxPropertyCount> kCheckBoxProperties =
    UnitPropertyTable({
        kPropPicture,     // 8 picture
        kPropInt,         // 9 push-like
        kPropInt,         // 10 flat
        kPropText,        // 11 text
        kPropInt,         // 12 text on the left
        kPropChoice,      // 13 alignments (1 of 2)
        kPropChoice,      // 14 alignments (2 of 2)
        kPropColour,      // 15 text colour
        kPropBackColour,  // 16 background colour
        kPropFont,        // 17 font
        kPropInt,         // 18 checked
        kPropText,        // 19 data binding (1 of 2)
        kPropText,        // 20 data binding (2 of 2)
    });

void* CheckBoxInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CheckBoxEntryPoints::Create);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&CheckBoxEntryPoints::SetProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&CheckBoxEntryPoints::GetBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&CheckBoxEntryPoints::GetProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitCheckBoxTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
