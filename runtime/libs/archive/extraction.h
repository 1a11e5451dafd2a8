// The extraction context of the archive unit: unpacks a ZIP file into a folder entry by entry,
// creating folders itself, and reports progress after every entry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nx {

struct ExtractionContext;

// What one extraction wrote and, when it failed, where and why: what a caller needs to tell
// the user which file could not be written, and to take back what a failed run created.
struct UnpackRecord {
  struct Item {
    std::string path;
    bool folder;   // a folder (with a trailing backslash) rather than a file
    bool created;  // it did not exist before this extraction
  };
  std::vector<Item> written;  // in the order they were written
  std::string failed_path;    // the archive, folder or file at which it failed; empty if none
  DWORD failed_code = ERROR_SUCCESS;  // the reason, as a Windows error code

  void Fail(std::string path, DWORD code) {
    failed_path = std::move(path);
    failed_code = code;
  }
};

// Called after each entry with (index of the entry, total) and once more at the end with
// (total, total); may set the context's cancel flag.
using ProgressCallback = void (*)(std::uint32_t current, std::uint32_t total,
                                  const std::string& path, ExtractionContext* context);

struct ExtractionContext {
  bool cancel = false;        // set by the callback: stop after the entry just handled
  std::uint32_t total = 0;    // entries counted before the walk (0 until counted)
  std::uint32_t current = 0;  // the entry just handled; total for the final report
  std::string current_path;   // full path of the entry just handled
  ProgressCallback progress = nullptr;
  // The archive unit the progress is reported to.
  std::uint32_t window_id = 0;
  std::uint32_t unit_id = 0;
  HWND unit_window = nullptr;
  UnpackRecord record;
};

enum ExtractionOutcome : std::int32_t {
  kExtractMissing = -1,  // the archive file does not exist
  kExtractFailed = 0,    // the archive was found but could not be unpacked completely
  kExtractDone = 1,      // every entry was unpacked, or the callback stopped the walk
};

// Unpacks `archive` into `destination` (created when missing). An entry whose name is absolute,
// carries a drive or climbs out with "..", or whose path would not lie inside the destination,
// fails the extraction at that entry before anything of it is written. What was written and
// the reason of a failure go into the context's record.
ExtractionOutcome Extract(const char* archive, const char* destination, ExtractionContext* context);

// The record of the program's last CmdUnzipToFolder (empty before the first).
UnpackRecord& LastUnpackRecord();

}  // namespace nx
