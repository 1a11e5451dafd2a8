#include "runtime/libs/archive/extraction_steps.h"

#include <cstring>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/archive/folder_tree.h"

namespace nx {
namespace {

std::string FullPath(const std::string& path) {
  wchar_t full[MAX_PATH * 2];
  DWORD n = GetFullPathNameW(Wide(path).c_str(), MAX_PATH * 2, full, nullptr);
  return n > 0 && n < MAX_PATH * 2 ? Narrow(std::wstring_view(full, n)) : std::string();
}

}  // namespace

void Report(ExtractionContext* context) {
  if (context->progress) {
    context->progress(context->current, context->total, context->current_path, context);
  }
}

// The first 32 bytes begin with a local file header signature, and the signed word at byte
// offset 24 is at least 1. ERROR_SUCCESS when they do, else the reason.
DWORD CheckLooksLikeZip(const char* archive, HANDLE held_file) {
  KernelHandle opened;
  if (!held_file) {
    opened.Reset(CreateFileW(Wide(archive).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.Valid()) return GetLastError();
  }
  HANDLE file = held_file ? held_file : opened.get();
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return GetLastError();
  unsigned char head[32];
  DWORD got = 0;
  if (!ReadFile(file, head, sizeof head, &got, nullptr)) return GetLastError();
  if (got < sizeof head) return ERROR_FILE_CORRUPT;
  std::uint32_t signature;
  std::int32_t word24;
  std::memcpy(&signature, head, 4);
  std::memcpy(&word24, head + 24, 4);
  return signature == 0x04034B50 && word24 >= 1 ? ERROR_SUCCESS : ERROR_FILE_CORRUPT;
}

// Creates the missing levels of `folder`, noting each in the record; false (with the failed
// level and its reason noted) when one cannot be created.
bool CreateFolders(const std::string& folder, UnpackRecord* record) {
  FolderTreeReport report;
  bool ok = CreateFolderTree(folder, &report);
  for (std::string& level : report.created) record->written.push_back({level, true, true});
  if (!ok) record->Fail(report.failed_level, report.error_code);
  return ok;
}

// D, a backslash unless D ends with one, then the entry's name with "/" turned into "\".
std::optional<std::uint32_t> CountEntries(ZipReader& reader) {
  ZipEntryInfo info;
  std::uint32_t total = 0;
  for (;;) {
    EntryStatus status = reader.EntryInfo(total, &info);
    if (status == EntryStatus::kPastEnd) return total;
    if (status == EntryStatus::kFault) return std::nullopt;
    ++total;
  }
}

std::string EntryPath(const std::string& destination, const char* name) {
  std::string path = destination;
  if (!EndsWithBackslash(path)) path += '\\';
  // Character by character: a byte of a longer character is never a separator.
  const std::string_view text(name);
  for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
    n = CharacterLength(text, i);
    if (n == 1 && text[i] == '/') {
      path += '\\';
    } else {
      path.append(text, i, n);
    }
  }
  return path;
}


// Whether `path`, resolved the way the file system will resolve it, lies below the
// destination folder. Guards what the name check cannot see (how Windows folds a path).
bool InsideDestination(const std::string& destination, const std::string& path) {
  std::string base = destination;
  if (!EndsWithBackslash(base)) base += '\\';
  std::string full_base = FullPath(base);
  std::string full_path = FullPath(path);
  if (full_base.empty() || full_path.size() <= full_base.size()) return false;
  if (!EndsWithBackslash(full_base)) full_base += '\\';
  return full_path.compare(0, full_base.size(), full_base) == 0;
}

}  // namespace nx
