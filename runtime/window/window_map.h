// The window map: every window record of the template segment, in the order of its window
// index, found by window id. The application owns one for the life of the process; windows
// are created from its records and property reads of units without a live control are
// answered from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/window/unit_table.h"

namespace nx {

struct WindowRecord {
  std::uint32_t window_id = 0;
  std::uint32_t reserved = 0;
  std::uint32_t flags = 0;  // kept as stored; nothing on the load path reads it
  std::string text1;
  std::string text2;
  // The stored unit table: the source of truth. Property writes update it in place (fixed
  // fields) or splice it (texts, mouse pointer).
  UnitTable units;
  // The working copy the window is created from, refreshed from `units` at each creation.
  UnitTable working;
  // Per item position, filled by the window layer at run time: the live control object and
  // the cursor made from the mouse pointer. They live beside the bytes because a pointer does
  // not fit the record's dword on x86_64.
  std::vector<void*> live_objects;
  std::vector<void*> cursors;

  std::uint32_t ItemCount() const { return units.Count(); }
  void RefreshWorkingCopy() { working = units; }
};

class WindowMap {
 public:
  std::size_t Count() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }
  WindowRecord* At(std::size_t index) {
    return index < records_.size() ? records_[index].get() : nullptr;
  }
  const WindowRecord* At(std::size_t index) const {
    return index < records_.size() ? records_[index].get() : nullptr;
  }
  // The record of a window id, searched front to back; null for an id whose low 24 bits or
  // bits 24-27 are zero, or that is not in the map. `index` receives its position.
  WindowRecord* Find(std::uint32_t window_id, std::size_t* index = nullptr);
  const WindowRecord* Find(std::uint32_t window_id, std::size_t* index = nullptr) const;

  void Append(std::unique_ptr<WindowRecord> record) { records_.push_back(std::move(record)); }
  void Clear() { records_.clear(); }

 private:
  // Records stay where they are while the map grows: the window layer keeps pointers to them.
  std::vector<std::unique_ptr<WindowRecord>> records_;
};

}  // namespace nx
