// The drawing routines of the restyled controls, one per kind, reached through DrawRestyled.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/core/handles.h"
#include "runtime/libs/restyle/restyle_record.h"
#include "runtime/libs/restyle/restyle_scheme.h"

namespace nx {

// Draws the control of `record` in `scheme`, off-screen, then onto its window.
void DrawRestyled(RestyleRecord* record, const Scheme& scheme);

// The routines by kind.
void DrawPushButton(RestyleRecord* record, const Scheme& scheme);
void DrawCheckBox(RestyleRecord* record, const Scheme& scheme);
void DrawRadioButton(RestyleRecord* record, const Scheme& scheme);
void DrawGroupBox(RestyleRecord* record, const Scheme& scheme);
void DrawEditFrame(RestyleRecord* record, const Scheme& scheme);  // edit fields and drop-down lists
void DrawComboBox(RestyleRecord* record, const Scheme& scheme);
void DrawUpDown(RestyleRecord* record, const Scheme& scheme);

// Shared by the routines: the parent's background brush as last answered (the button face when
// none is known or it no longer exists), the caption (at most 255 bytes), the control's font.
class ParentBackground {
 public:
  explicit ParentBackground(const RestyleRecord& record);
  ParentBackground(const ParentBackground&) = delete;
  ParentBackground& operator=(const ParentBackground&) = delete;
  HBRUSH Get() const { return brush_; }

 private:
  HBRUSH brush_;       // the parent's, the system's or `owned_`
  BrushHandle owned_;  // made here when the parent's brush is gone
};
HFONT FontOf(HWND window);

}  // namespace nx
