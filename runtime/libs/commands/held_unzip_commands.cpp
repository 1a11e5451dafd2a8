// The archive library's install commands: the archive written and held, unpacked through its
// handle with everything staged, and the result kept or rolled back by the caller.
#include <windows.h>

#include "runtime/libs/archive/held_archive.h"
#include "runtime/libs/archive/staged_unpack.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/commands/unzip_progress.h"
#include "runtime/libs/library_service.h"

namespace nx {
namespace {

void SetLogical(ArgSlot* result, bool value) {
  result->kind = kKindLogical;
  result->low = value ? 1 : 0;
}

// A negative outcome such as -1 goes through its unsigned 32-bit form, 0xFFFFFFFF, before it fills
// the slot's word.
void SetInt(ArgSlot* result, std::int32_t value) {
  result->kind = kKindInt;
  result->low = static_cast<Word>(static_cast<std::uint32_t>(value));
}

}  // namespace

void CmdWriteHeldArchive(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  SetLogical(result, false);
  const char* path = TextOrEmpty(ArgAt(count, args, 0));
  const ArgSlot& bytes = ArgAt(count, args, 1);
  // An empty path or a second argument that is not a byte array fails before anything is written
  // or held, with ERROR_INVALID_PARAMETER as the last error.
  if (path[0] == 0 || bytes.kind != kKindByteArray) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  const void* block = bytes.AsPointer();
  const std::int32_t n = ByteArrayCount(block);
  DWORD code = ERROR_SUCCESS;
  // A count of 0 or less is passed as a null pointer with size 0, so the data of an empty block
  // are never read.
  bool ok = TheHeldArchive().Write(
      path, n > 0 ? static_cast<const std::uint8_t*>(ByteArrayData(block)) : nullptr,
      static_cast<std::size_t>(n > 0 ? n : 0), &code);
  SetLogical(result, ok);
  // The last error is set on success too, to whatever code Write left.
  SetLastError(code);
}

void CmdUnzipHeldArchive(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  ExtractionContext context;
  ReportProgressTo(ArgAt(count, args, 0), &context);
  const char* destination = ArgAt(count, args, 1).AsText();
  UnpackRecord& last = LastUnpackRecord();
  // The record is cleared first, so the report commands never answer about an earlier unpack, even
  // when this call stops at a missing folder.
  last = UnpackRecord();
  if (!destination) {
    last.Fail("", ERROR_INVALID_PARAMETER);
    SetInt(result, kExtractMissing);
    return;
  }
  ExtractionOutcome outcome = TheStagedUnpack().Run(TheHeldArchive(), destination, &context);
  // The context's record is moved into the last record only once Run has returned.
  last = std::move(context.record);
  SetInt(result, outcome);
}

void CmdCommitUnpack(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  SetInt(result, TheStagedUnpack().Commit());
}

void CmdRollBackUnpack(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  SetInt(result, TheStagedUnpack().RollBack());
}

void CmdRemoveHeldArchive(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  DWORD code = ERROR_SUCCESS;
  bool ok = TheHeldArchive().Remove(&code);
  SetLogical(result, ok);
  SetLastError(code);
}

}  // namespace nx
