/*
 * Looks records up with a front-to-back scan once the id passes PassesIdCheck; the first match
 * wins and its position is reported through index.
 */
#include "runtime/window/window_map.h"

#include <utility>

#include "runtime/window/item_ids.h"

namespace nx {

const WindowRecord* WindowMap::Find(std::uint32_t window_id, std::size_t* index) const {
  if (!PassesIdCheck(window_id)) return nullptr;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->window_id == window_id) {
      if (index) *index = i;
      return records_[i].get();
    }
  }
  return nullptr;
}

WindowRecord* WindowMap::Find(std::uint32_t window_id, std::size_t* index) {
  return const_cast<WindowRecord*>(std::as_const(*this).Find(window_id, index));
}

}  // namespace nx
