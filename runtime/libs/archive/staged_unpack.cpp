#include "runtime/libs/archive/staged_unpack.h"

#include <memory>
#include <set>
#include <optional>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/archive/extraction_steps.h"
#include "runtime/libs/archive/folder_tree.h"
#include "runtime/libs/archive/held_archive.h"
#include "runtime/libs/archive/zip_entry_fields.h"
#include "runtime/libs/archive/zip_reader.h"

namespace nx {
namespace {

// How many fresh names are tried beside one target before giving up (a name is taken only if
// something stands there already: a leftover of an interrupted run).
constexpr int kNameTries = 100;

// A name beside `target` for its new or old copy: the target's name, a mark of this process
// and a counter. Within the target's folder, so that moving it into place is a rename.
std::string NameBeside(const std::string& target, const char* kind, int attempt) {
  return target + ".~" + kind + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(attempt);
}

// Each existing folder from just below the destination down to `path`'s own is a plain one;
// `checked` holds the folders looked at already. ERROR_SUCCESS, or kLinkRefused with the
// link's path in `failed`.
DWORD CheckNoLinkOnPath(const std::string& destination, const std::string& path,
                        std::set<std::string>* checked, std::string* failed) {
  std::string base = destination;
  if (!EndsWithBackslash(base)) base += '\\';
  // The folders only: a file itself is looked at when it is checked to be replaceable.
  // Character by character: a byte of a longer character is never a separator.
  for (std::size_t i = base.size(), n = 0; i < path.size(); i += n) {
    n = CharacterLength(path, i);
    if (n != 1 || path[i] != '\\') continue;
    std::string level = path.substr(0, i);
    // The entries share their folders: each level is looked at once.
    if (!checked->insert(level).second) continue;
    if (IsLink(level)) {
      *failed = level;
      return kLinkRefused;
    }
  }
  return ERROR_SUCCESS;
}

// A file to be replaced can be moved aside: not a folder, not held by a program that shares
// no deletion. ERROR_SUCCESS when nothing stands there or it can be moved.
DWORD CheckReplaceable(const std::string& target) {
  KernelHandle file = OpenWithoutFollowing(target, DELETE | FILE_READ_ATTRIBUTES);
  if (!file) {
    DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : code;
  }
  if (IsLinkOpened(file.get(), target)) return kLinkRefused;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info)) return GetLastError();
  // A folder of the user's by the name of a file is not the installer's to move.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// Moves `from` to a fresh name beside `target` made with `kind`; the name it got in `to`.
DWORD MoveToFreshName(const std::string& from, const std::string& target, const char* kind,
                      std::string* to) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = NameBeside(target, kind, attempt);
    if (MoveFileExW(Wide(from).c_str(), Wide(name).c_str(), 0)) {
      *to = std::move(name);
      return ERROR_SUCCESS;
    }
    DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) return code;
  }
  return ERROR_FILE_EXISTS;
}

bool RemoveFile(const std::string& path) {
  const std::wstring wide = Wide(path);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != FALSE;
}

}  // namespace

DWORD StagedUnpack::CheckTargets(ZipReader& reader, const std::string& folder,
                                 std::uint32_t total, std::string* failed) {
  ZipEntryInfo info;
  std::set<std::string> checked;
  for (std::uint32_t i = 0; i < total; ++i) {
    if (reader.EntryInfo(i, &info) != EntryStatus::kOk) return ERROR_FILE_CORRUPT;
    std::string path = EntryPath(folder, info.name);
    *failed = path;
    if (!IsSafeEntryName(info.name) || !InsideDestination(folder, path)) return ERROR_INVALID_NAME;
    if (DWORD code = CheckNoLinkOnPath(folder, path, &checked, failed); code != ERROR_SUCCESS)
      return code;
    *failed = path;
    if (info.attributes & kEntryDirectory) {
      DWORD attributes = GetFileAttributesW(Wide(path).c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;  // a file of the user's by the name of a folder
    } else if (DWORD code = CheckReplaceable(path); code != ERROR_SUCCESS) {
      return code;
    }
  }
  failed->clear();
  return ERROR_SUCCESS;
}

bool StagedUnpack::StageEntries(ZipReader& reader, const std::string& folder,
                                ExtractionContext* context) {
  UnpackRecord& record = context->record;
  auto created_levels = [this, &record](const std::string& path) {
    UnpackRecord levels;
    bool ok = CreateFolders(path, &levels);
    for (const UnpackRecord::Item& level : levels.written) created_folders_.push_back(level.path);
    if (!ok) record.Fail(levels.failed_path, levels.failed_code);
    return ok;
  };
  ZipEntryInfo info;
  for (std::uint32_t i = 0; i < context->total; ++i) {
    if (reader.EntryInfo(i, &info) != EntryStatus::kOk) {
      record.Fail(context->current_path, ERROR_FILE_CORRUPT);
      return false;
    }
    std::string path = EntryPath(folder, info.name);
    if (info.attributes & kEntryDirectory) {
      if (!PathExists(path) && !created_levels(path)) return false;
    } else {
      std::size_t last = FindLastSeparator(path, '\\');
      std::string parent = path.substr(0, last + 1);
      if (!PathExists(parent) && !created_levels(parent)) return false;
      Placed item{path, "", "", false};
      DWORD code = ERROR_FILE_EXISTS;
      for (int attempt = 0; attempt < kNameTries && code == ERROR_FILE_EXISTS; ++attempt) {
        item.staged = NameBeside(path, "new", attempt);
        reader.UnpackEntry(i, item.staged, &code, ZipReader::NewFile::kFreshName);
      }
      if (code != ERROR_SUCCESS) {
        // The reason is the entry's: a full disk, a damaged entry. The staged name is ours.
        record.Fail(path, code);
        return false;
      }
      // The entry's read-only bit would stop a later install from replacing the file.
      SetFileAttributesW(Wide(item.staged).c_str(), FILE_ATTRIBUTE_NORMAL);
      placed_.push_back(std::move(item));
    }
    context->current = i;
    context->current_path = path;
    Report(context);
    if (context->cancel) {
      record.Fail(path, ERROR_CANCELLED);
      return false;
    }
  }
  return true;
}

bool StagedUnpack::PlaceStaged(UnpackRecord* record) {
  for (Placed& item : placed_) {
    const bool existed = PathExists(item.target);
    if (existed) {
      if (DWORD code = MoveToFreshName(item.target, item.target, "old", &item.aside);
          code != ERROR_SUCCESS) {
        record->Fail(item.target, code);
        return false;
      }
    }
    // Nothing may stand under the name now: a rename that would replace something fails.
    if (!MoveFileExW(Wide(item.staged).c_str(), Wide(item.target).c_str(), 0)) {
      record->Fail(item.target, GetLastError());
      return false;
    }
    item.staged.clear();
    item.in_place = true;
    record->written.push_back({item.target, false, !existed});
  }
  return true;
}

ExtractionOutcome StagedUnpack::Run(const HeldArchive& archive, const char* destination,
                                    ExtractionContext* context) {
  UnpackRecord& record = context->record;
  RollBack();  // a run that was neither committed nor rolled back is undone first
  auto fail = [this, context](ExtractionOutcome outcome) {
    RollBack();
    context->current = context->total;
    Report(context);
    return outcome;
  };
  const std::string archive_path = archive.Path();
  if (!archive.Held()) {
    record.Fail(archive_path, ERROR_FILE_NOT_FOUND);
    return fail(kExtractMissing);
  }
  // What is unpacked is what was written: the file is read back through the held handle.
  if (DWORD code = archive.Verify(); code != ERROR_SUCCESS) {
    record.Fail(archive_path, code);
    return fail(kExtractFailed);
  }
  if (DWORD code = CheckLooksLikeZip(archive_path.c_str(), archive.Handle());
      code != ERROR_SUCCESS) {
    record.Fail(archive_path, code);
    return fail(kExtractFailed);
  }
  std::unique_ptr<ZipReader> reader = ZipReader::Open(archive_path.c_str(), archive.Handle());
  if (!reader) {
    record.Fail(archive_path, ERROR_FILE_CORRUPT);
    return fail(kExtractFailed);
  }
  std::optional<std::uint32_t> counted = CountEntries(*reader);
  if (!counted) {  // total stays 0
    record.Fail(archive_path, ERROR_FILE_CORRUPT);
    return fail(kExtractFailed);
  }
  const std::uint32_t total = *counted;
  context->total = total;

  const std::string folder = destination;
  std::string failed;
  if (DWORD code = CheckTargets(*reader, folder, total, &failed); code != ERROR_SUCCESS) {
    record.Fail(failed.empty() ? archive_path : failed, code);
    return fail(kExtractFailed);
  }
  if (!PathExists(folder)) {
    UnpackRecord levels;
    bool ok = CreateFolders(folder, &levels);
    for (const UnpackRecord::Item& level : levels.written) created_folders_.push_back(level.path);
    if (!ok) {
      record.Fail(levels.failed_path, levels.failed_code);
      return fail(kExtractFailed);
    }
  }
  if (!StageEntries(*reader, folder, context) || !PlaceStaged(&record)) {
    return fail(kExtractFailed);
  }
  for (const std::string& level : created_folders_) record.written.push_back({level, true, true});
  context->current = total;
  Report(context);
  return kExtractDone;
}

std::int32_t StagedUnpack::Commit() {
  std::int32_t left = 0;
  for (const Placed& item : placed_) {
    if (item.aside.empty() || RemoveFile(item.aside)) continue;
    // Still open somewhere (an old program's image): it goes when Windows next starts.
    if (!MoveFileExW(Wide(item.aside).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) ++left;
  }
  Forget();
  return left;
}

std::int32_t StagedUnpack::RollBack() {
  std::int32_t left = 0;
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (!it->staged.empty() && !RemoveFile(it->staged)) ++left;
    if (it->in_place) {
      // The old file takes its name back in one rename, over the new one; a new file that had
      // no old one before it is removed.
      bool back = it->aside.empty() ? RemoveFile(it->target)
                                    : MoveFileExW(Wide(it->aside).c_str(), Wide(it->target).c_str(),
                                                  MOVEFILE_REPLACE_EXISTING) != FALSE;
      if (!back) ++left;
    } else if (!it->aside.empty()) {
      // Moved aside, the new one not yet in its place.
      if (!MoveFileExW(Wide(it->aside).c_str(), Wide(it->target).c_str(), 0)) ++left;
    }
  }
  // Deepest first: each is empty by the time it is removed, unless it holds something else.
  for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) {
    if (!RemoveDirectoryW(Wide(*it).c_str())) ++left;
  }
  Forget();
  return left;
}

void StagedUnpack::Forget() {
  placed_.clear();
  created_folders_.clear();
}

StagedUnpack& TheStagedUnpack() {
  static StagedUnpack unpack;  // the window thread is the only one that installs
  return unpack;
}

}  // namespace nx
