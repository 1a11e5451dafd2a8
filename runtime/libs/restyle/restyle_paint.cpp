#include "runtime/libs/restyle/restyle_paint.h"

#include <iterator>

namespace nx {

ParentBackground::ParentBackground(const RestyleRecord& record) : brush_(record.background_brush) {
  LOGBRUSH info;
  if (brush_ && GetObjectW(brush_, sizeof info, &info) == sizeof info) return;
  // The parent's brush is gone (or was never asked for): its last colour, else the face.
  if (record.background_brush) {
    owned_.Reset(CreateSolidBrush(record.background));
    brush_ = owned_.get();
  }
  if (!brush_) brush_ = GetSysColorBrush(COLOR_BTNFACE);
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

namespace {

using DrawRoutine = void (*)(RestyleRecord*, const Scheme&);

void DrawNothing(RestyleRecord*, const Scheme&) {}

constexpr DrawRoutine kRoutines[] = {
    &DrawPushButton,   //  0
    &DrawCheckBox,     //  1
    &DrawRadioButton,  //  2
    &DrawEditFrame,    //  3
    &DrawComboBox,     //  4
    &DrawUpDown,       //  5
    &DrawNothing,      //  6 scroll bar: recognised, keeps its own look
    &DrawNothing,      //  7
    &DrawNothing,      //  8
    &DrawNothing,      //  9
    &DrawNothing,      // 10
    &DrawGroupBox,     // 11
    &DrawEditFrame,    // 12 drop-down list
};

}  // namespace

void DrawRestyled(RestyleRecord* record, const Scheme& scheme) {
  auto kind = static_cast<std::size_t>(record->kind);
  if (kind < std::size(kRoutines)) kRoutines[kind](record, scheme);
}

}  // namespace nx
