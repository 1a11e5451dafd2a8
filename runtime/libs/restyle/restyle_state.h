// The state handlers of the restyled controls: each turns a message into an action word
// (RestyleAction bits) and keeps the record's state flags up to date.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/libs/restyle/restyle_record.h"

namespace nx {

// The handler of the record's kind. A word with kActCommon asks for the common handler too.
std::uint32_t KindState(RestyleRecord* record, UINT msg, WPARAM wp, LPARAM lp);

// Focus, enabling and the mouse hovering over the control.
std::uint32_t CommonState(RestyleRecord* record, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace nx
