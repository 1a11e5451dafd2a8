/*
 * Unpacks a ZIP archive straight into its destination, entry by entry, overwriting any file
 * already there. It first checks that the archive exists and starts like a ZIP, opens it and
 * counts its entries, then walks the entries by index: it validates each name and its resolved
 * path, then creates the folder or unpacks the file. Folders and files written go into the
 * context's record, and progress is reported after each entry. A failure stops at that entry and
 * leaves what was written in place.
 */
#include "runtime/libs/archive/extraction.h"

#include <cstring>
#include <memory>
#include <optional>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/archive/extraction_steps.h"
#include "runtime/libs/archive/folder_tree.h"
#include "runtime/libs/archive/zip_entry_fields.h"
#include "runtime/libs/archive/zip_reader.h"

namespace nx {

ExtractionOutcome Extract(const char* archive, const char* destination,
                          ExtractionContext* context) {
  UnpackRecord& record = context->record;
  // Every outcome but a complete walk or a stop reports once, with current = total.
  auto fail = [context](ExtractionOutcome outcome) {
    context->current = context->total;
    Report(context);
    return outcome;
  };

  if (!PathExists(archive)) {
    DWORD code = GetLastError();
    // PathExists gives no reason of its own, so the last error of its attribute query is used, or
    // ERROR_FILE_NOT_FOUND when none is set.
    record.Fail(archive, code != ERROR_SUCCESS ? code : ERROR_FILE_NOT_FOUND);
    return fail(kExtractMissing);
  }
  std::string folder = destination;
  if (!PathExists(folder) && !CreateFolders(folder, &record)) return fail(kExtractFailed);
  if (DWORD code = CheckLooksLikeZip(archive); code != ERROR_SUCCESS) {
    record.Fail(archive, code);
    return fail(kExtractFailed);
  }
  std::unique_ptr<ZipReader> reader = ZipReader::Open(archive);
  if (!reader) {
    record.Fail(archive, ERROR_FILE_CORRUPT);
    return fail(kExtractFailed);
  }

  ZipEntryInfo info;
  // Counting walks the directory until kPastEnd, so that total is known before the first progress
  // report.
  std::optional<std::uint32_t> counted = CountEntries(*reader);
  if (!counted) {  // total stays 0
    record.Fail(archive, ERROR_FILE_CORRUPT);
    return fail(kExtractFailed);
  }
  const std::uint32_t total = *counted;
  context->total = total;

  for (std::uint32_t i = 0; i < total; ++i) {
    if (reader->EntryInfo(i, &info) != EntryStatus::kOk) {
      record.Fail(archive, ERROR_FILE_CORRUPT);
      return fail(kExtractFailed);
    }
    std::string path = EntryPath(folder, info.name);
    // Both checks run before any byte of the entry is written, so a bad name never leaves a file
    // behind.
    if (!IsSafeEntryName(info.name) || !InsideDestination(folder, path)) {
      record.Fail(path, ERROR_INVALID_NAME);
      return fail(kExtractFailed);
    }
    if (info.attributes & kEntryDirectory) {
      if (!PathExists(path) && !CreateFolders(path, &record)) return fail(kExtractFailed);
    } else {
      // Taken before unpacking, so the record's created flag marks only files this run added.
      bool existed = PathExists(path);
      const std::wstring wide_path = Wide(path);
      // A read-only copy from an earlier installation would refuse to be replaced.
      SetFileAttributesW(wide_path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DWORD code = ERROR_SUCCESS;
      if (!reader->UnpackEntry(i, path, &code)) {
        record.Fail(path, code);
        return fail(kExtractFailed);
      }
      // Clears any attribute the unpacked entry brought, such as read-only, so a later run can
      // replace the file.
      SetFileAttributesW(wide_path.c_str(), FILE_ATTRIBUTE_NORMAL);
      record.written.push_back({path, false, !existed});
    }
    // The zero-based index of the entry just done; only the final report gives total.
    context->current = i;
    context->current_path = path;
    Report(context);
    // A stop returns success right away, without the final (total, total) report.
    if (context->cancel) return kExtractDone;
  }
  context->current = total;
  Report(context);
  return kExtractDone;
}

}  // namespace nx
