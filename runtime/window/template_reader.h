// Loading the template segment into the window map.
//
// Segment layout (little-endian):
//   window index   byte array of 8 * W bytes: W window ids, then W slots (meaningless in the
//                  file; the in-memory map takes their place)
//   W window records, in index order:
//     reserved     dword
//     flags        dword
//     text 1       counted text
//     text 2       counted text
//     item count N dword
//     unit table   byte array (see unit_table.h)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/core/program_header.h"
#include "runtime/window/window_map.h"

namespace nx {

// Reads the whole segment, checks every record and item, converts every event handler offset
// (-1 -> 0, else the address of the entry slot it names) and appends the records to `map`. On
// any fault (cut short, a length or count beyond the data, an item or record field out of
// place, an item id of the wrong class or repeated, a handler offset that names no slot of
// `entries`) it returns false and leaves `map` as it was; the runtime then reports
// "载入窗口模板数据段出错!". An empty segment loads no windows and succeeds. `consumed`
// receives the number of segment bytes the records took.
bool LoadWindowMap(std::span<const std::uint8_t> segment, const EventEntries& entries,
                   WindowMap* map, std::size_t* consumed = nullptr);

// The same for the program's own template segment and table of entry stubs.
bool LoadWindowMap(const ProgramHeader& header, WindowMap* map);

}  // namespace nx
