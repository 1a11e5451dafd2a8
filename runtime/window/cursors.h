// Mouse-pointer byte arrays of units. The first dword is a cursor number: 0 the default pointer
// (no cursor of the unit's own), 1 to 15 the standard system cursors, -1 a cursor file whose
// bytes follow the dword. Longer arrays without -1 are taken as a cursor file as a whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace nx {

// A cursor the caller owns (CursorHandle), or null for the default pointer or bad data.
HCURSOR MakeUnitCursor(std::span<const std::uint8_t> bytes);

// A window record's cursor slot owns the cursor it holds (the record is format code, so it keeps
// it as void*): puts `cursor` there, null for none, and destroys the one it replaces.
void ReplaceUnitCursor(void*& slot, HCURSOR cursor);

}  // namespace nx
