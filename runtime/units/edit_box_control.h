// The edit box's control object, shared by the files of its concerns: edit_box_control.cpp (the
// control's behaviour: creation, keys and input modes, the centred single line, selection in
// bytes, the spin) and edit_box_properties.cpp (what writing and reading its properties does).
// Its block and property table are edit_box.h. The control is a Unicode "EDIT" control; what it
// gives and takes is converted at its edge, so the box's texts are the program's (GB18030 bytes).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/edit_box.h"
#include "runtime/units/edit_spin.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/unit_interface.h"

namespace nx {

class EditBox final : public ControlUnit, private EditSpin::Listener {
 public:
  EditBox(std::uint32_t window_id, std::uint32_t unit_id, EditBoxBlock block);

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height);

  // Properties (edit_box_properties.cpp); property numbers are whole indexes (kEdit...).
  EditBoxBlock& Properties() { return p_; }
  std::int32_t AfterSet(std::int32_t property, bool changed);
  std::int32_t SetOwn(std::int32_t property, const UnitValue& v);
  std::int32_t GetOwn(std::int32_t property, UnitValue* out);
  std::vector<std::uint8_t> CurrentBlock();

  // A multi-line box keeps Enter for its new lines, as its ES_WANTRETURN style asks.
  bool ClaimsKey(std::uint32_t key) const;

 protected:
  LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  struct Selection {
    int start;   // bytes
    int length;  // bytes
  };

  // The sunken edge of the spin goes with the edit box's border styles 0, 1 and 3.
  static bool SpinEdgeFor(std::int32_t border_style) {
    return border_style == 0 || border_style == 1 || border_style == 3;
  }

  bool SingleLine() const { return p_.multi_line == 0; }
  void MakeBrush();
  void SetContent(const std::string& text);
  void SendPasswordChar(std::uint16_t c);
  LRESULT OnChar(WPARAM wp, LPARAM lp);

  // Font and the centred single line.
  int TextHeight(const char* text, int length) const;
  void ApplyFont();
  void CentreClientArea(RECT* client) const;
  void FillPadding();
  bool InClientArea(LPARAM lp) const;
  void FillClient(HDC dc);

  // Selection in bytes.
  int UnitsToBytes(int units) const;
  int BytesToUnits(int bytes) const;
  Selection LiveSelection() const;
  void Select(int start, int length);

  // Focus leaving, spin.
  void NormaliseOnFocusLoss();
  void CreateSpin(UINT id);
  void OnSpin(int direction) override;
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

  EditBoxBlock p_;
  UnitFont font_;
  BrushHandle brush_;
  std::unique_ptr<EditSpin> spin_;
  bool setting_content_ = false;
  wchar_t high_surrogate_ = 0;   // the first half of a typed character beyond U+FFFF
  std::string scratch_;          // texts handed out by GetOwn live until the next call
};

}  // namespace nx
