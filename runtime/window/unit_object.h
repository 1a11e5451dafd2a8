// The base of every unit control object: it knows its window and unit ids, raises the focus
// events every unit shares, and tells the runtime when its control is gone, then deletes itself.
#pragma once

#include <cstdint>

#include "runtime/core/wnd.h"

namespace nx {

class UnitObject : public Wnd {
 public:
  UnitObject(std::uint32_t window_id, std::uint32_t unit_id)
      : window_id_(window_id), unit_id_(unit_id) {}

  std::uint32_t WindowId() const { return window_id_; }
  std::uint32_t UnitId() const { return unit_id_; }

 protected:
  // A unit type's own message handling; the default passes the message on.
  virtual LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

  // The control is destroyed: the runtime clears the unit's live object and cursor when the
  // unit's slot still holds this object, then the object ends.
  void OnFinalMessage() override;

 private:
  // Focus changes become the common events -7 (got focus) and -8 (lost focus).
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) final;

  std::uint32_t window_id_;
  std::uint32_t unit_id_;
};

}  // namespace nx
