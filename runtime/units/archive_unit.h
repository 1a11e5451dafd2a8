// The archive unit (type 1 "ZIP压缩" of the compression library): a never-shown unit whose one
// method, CmdUnzipToFolder, unpacks a ZIP file and reports progress through the unit's event 1.
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"

namespace nx {

// The unit's event raised after every unpacked entry, with one argument: the percent done.
inline constexpr std::int32_t kArchiveProgressEvent = 1;

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* ArchiveUnitInterface(std::int32_t code);

// The type has no per-type block: a table without fields, so its create function reads none
// and request 5 hands none back.
struct ArchiveBlock {};
inline constexpr FieldTable<ArchiveBlock, 0, 0> kArchiveFields{"archive", 0, {}, {}};

// The eight common properties only.
inline constexpr auto kArchiveProperties = PropertyKindTable<kArchiveFields>();
inline constexpr std::int32_t kArchivePropertyCount = kArchiveFields.PropertyCount();

// Never shown (bit 15) and raises events.
inline constexpr TypeDescriptor kArchiveUnitType = {
    "ZIP压缩",
    "ZIP",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeNeverShown,
    {0, 0, 0},
    kArchivePropertyCount,
    kArchiveProperties.data(),
    &ArchiveUnitInterface,
    {0, 0},
};

}  // namespace nx
