// The edit box's block (its field table is edit_box.h) and its entry points; the control's
// behaviour is edit_box_control.cpp, what its properties do edit_box_properties.cpp.
#include "runtime/units/edit_box.h"

#include "runtime/units/edit_box_control.h"
#include "runtime/window/unit_entry_points.h"

namespace nx {

bool ReadEditBoxBlock(std::span<const std::uint8_t> block, EditBoxBlock* out) {
  return ReadFields(kEditBoxFields, block, out);
}

std::vector<std::uint8_t> WriteEditBoxBlock(const EditBoxBlock& block) {
  return WriteFields(kEditBoxFields, block);
}

void* EditBoxInterface(std::int32_t code) {
  return UnitInterface<EditBox, kEditBoxFields>(code);
}

}  // namespace nx
