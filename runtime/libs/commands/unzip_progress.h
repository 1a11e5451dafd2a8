// The archive unit's progress event, raised by both unpack commands after every entry.
#pragma once

#include "runtime/core/types.h"
#include "runtime/libs/archive/extraction.h"

namespace nx {

// Makes the extraction report its progress to the archive unit passed as `unit` (an object
// argument: window id, unit id). A unit that is not loaded is a run-time error the service
// reports itself.
void ReportProgressTo(const ArgSlot& unit, ExtractionContext* context);

}  // namespace nx
