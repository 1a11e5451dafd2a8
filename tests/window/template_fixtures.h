// The two template segments the format tests read: the installer's and a small one made from
// templates/small_window.toml by the same generator, both linked in as read-only data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resources/installer_template.h"
#include "runtime/window/unit_record.h"

extern "C" {
extern const std::uint8_t nx_small_template_segment[];
extern const std::uint32_t nx_small_template_length;
}

namespace nx::testing {

// A code base as the installer's would be: below 4 GiB, so entry addresses fit a dword.
inline constexpr std::uint32_t kCodeBase = 0x10401000;
// The entry tables the two templates' handler offsets name: the small template's three
// procedures and the installer's eight, as if their tables lay at kCodeBase.
inline constexpr EventEntries kSmallEntries{kCodeBase, 3};
inline constexpr EventEntries kInstallerEntries{kCodeBase, 8};

inline std::span<const std::uint8_t> SmallSegment() {
  return {nx_small_template_segment, nx_small_template_length};
}
inline std::vector<std::uint8_t> CopyOf(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace nx::testing
