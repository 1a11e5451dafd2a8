#include "runtime/libs/commands/unzip_progress.h"

#include <windows.h>

#include "runtime/core/event_call.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "runtime/libs/library_service.h"
#include "runtime/units/archive_unit.h"

namespace nx {
namespace {

// Percent done, truncated toward zero in double precision (29 of 100 gives 28).
std::int32_t Percent(std::uint32_t current, std::uint32_t total) {
  if (total == 0) return 0;
  return static_cast<std::int32_t>(static_cast<double>(current) / static_cast<double>(total) *
                                   100.0);
}

// Raises the unit's progress event; an event procedure that returns false stops the walk.
void RaiseProgress(std::uint32_t current, std::uint32_t total, const std::string& /*path*/,
                   ExtractionContext* context) {
  // The unit's window may have gone with an earlier event procedure; the unit object with it,
  // so only its handle is looked at.
  if (!IsWindow(context->unit_window)) return;
  SimpleEventRecord record = {};
  record.window_id = context->window_id;
  record.unit_id = context->unit_id;
  record.event = kArchiveProgressEvent;
  record.argument_count = 1;
  record.arguments[0] = static_cast<std::uint32_t>(Percent(current, total));
  Word ran = ServiceOf(kLibArchive).Call(kSvcRaiseSimple, reinterpret_cast<Word>(&record));
  if (ran && record.has_result && record.result == 0 && IsWindow(context->unit_window)) {
    context->cancel = true;
  }
}

}  // namespace

void ReportProgressTo(const ArgSlot& unit, ExtractionContext* context) {
  auto* object = reinterpret_cast<Wnd*>(
      ServiceOf(kLibArchive).Call(kSvcWindowObjectOrError, unit.low, unit.high));
  context->progress = &RaiseProgress;
  context->window_id = static_cast<std::uint32_t>(unit.low);
  context->unit_id = unit.high;
  context->unit_window = object ? object->Handle() : nullptr;
}

}  // namespace nx
