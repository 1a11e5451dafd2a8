// CmdUnzipToFolder: argument handling and the result code.
#include <windows.h>

#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/archive/extraction.h"
#include "runtime/libs/commands/unzip_progress.h"

namespace nx {

void CmdUnzipToFolder(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindInt;
  ExtractionContext context;
  ReportProgressTo(ArgAt(count, args, 0), &context);
  const char* archive = ArgAt(count, args, 1).AsText();
  const char* destination = ArgAt(count, args, 2).AsText();
  UnpackRecord& last = LastUnpackRecord();
  // The record is reset before anything else, so the report commands never show an earlier
  // unpack's path, code or items; missing archive or destination text leaves a record with an
  // empty path and ERROR_INVALID_PARAMETER.
  last = UnpackRecord();
  if (!archive || !destination) {
    last.Fail("", ERROR_INVALID_PARAMETER);
    result->low = static_cast<Word>(static_cast<std::uint32_t>(kExtractMissing));
    return;
  }
  ExtractionOutcome outcome = Extract(archive, destination, &context);
  // The record Extract filled in the context becomes the last record whatever the outcome, so a
  // failed run can still be reported and taken back.
  last = std::move(context.record);
  result->low = static_cast<Word>(static_cast<std::uint32_t>(outcome));
}

}  // namespace nx
