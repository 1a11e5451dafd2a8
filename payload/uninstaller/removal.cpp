#include "payload/uninstaller/removal.h"

#include <windows.h>

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "payload/uninstaller/paths.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

// Said of an installed file's name that holds a link: what the link leads to is not the
// installation's, and the link is left for the user to look at.
constexpr char kLinkLeftAlone[] =
    "这是一个链接（符号链接或连接点），指向的不是《Varnel卫士》的文件，已保留";

enum class Outcome {
  kDone,    // removed; for a check or the folders above an entry: as expected, reached
  kAbsent,  // nothing of the installation's there (gone, or something of the user's)
  kLink,    // a link where an installed file was
  kFailed,
};

struct Attempt {
  Outcome outcome;
  DWORD error;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The name itself is opened: a link (junction, symbolic link) at it is opened as the link, not
// followed. Folders open only with backup semantics.
constexpr DWORD kOpenTheNameItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
// A folder is held open with an access that takes part in sharing (reading its list does) and
// without delete sharing: while held, no one can rename it, delete it or open it for either, so
// it cannot be swapped for a link. An access of attributes alone would not count.
constexpr DWORD kHoldAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;
constexpr DWORD kHoldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

Attempt Failed(DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {Outcome::kAbsent, 0};
  return {Outcome::kFailed, error};
}

// Where the object behind `handle` really lies, with every link on the way resolved; "" when the
// system cannot say.
std::string RealPath(HANDLE handle) {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (int tries = 0; tries < 3; ++tries) {
    DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::string();
    if (n < buffer.size()) return nx::Narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(n + 1);  // n counts the closing zero when the buffer was too small
  }
  return std::string();
}

// Whether the object behind `handle` is a plain folder (or file) that really lies at `expected`.
// A link is caught two ways because systems differ in what FILE_FLAG_OPEN_REPARSE_POINT opens:
// Windows opens the link itself, whose attributes say it is one; Wine opens what a link made on
// the host leads to, with that object's attributes, but its real path is then elsewhere.
// `attributes` receives the object's attributes.
Attempt Inspect(HANDLE handle, const std::string& expected, bool folder, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return {Outcome::kFailed, GetLastError()};
  *attributes = info.dwFileAttributes;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return {Outcome::kLink, 0};
  const std::string real = RealPath(handle);
  if (real.empty()) return {Outcome::kFailed, GetLastError()};
  if (!SameName(real, expected)) return {Outcome::kLink, 0};
  // A folder of the user's by the name of one of the files (or the reverse) is not the
  // installer's.
  if (((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder)
    return {Outcome::kAbsent, 0};
  return {Outcome::kDone, 0};
}

// An entry of the installation: where it is, and where below the top folder it lies
// ("images\shield.png"; "" for the top folder itself).
struct Entry {
  std::string path;
  std::string below_top;
};

Entry EntryOf(const Install& install, const InstalledEntry& entry) {
  const std::string stored = FromStoredName(entry.name);
  const std::size_t top = std::strlen(kTopFolder);
  return {install.PathOf(entry), stored.size() > top ? stored.substr(top + 1) : std::string()};
}

// The folders above an entry, from the one the top folder lies in down to the entry's own,
// opened one after the other, each checked through its handle and held while the entry is
// deleted: a folder is opened only once the one above it is held, so the path to the entry stays
// the one checked until the delete is done. (Wine deletes by the name the file was opened by,
// when its last handle closes, so the names must hold until then.) Links above the top folder
// are the user's choice of where to install and are followed.
class FoldersAbove {
 public:
  // Reaches `entry`; `expected` then holds where the entry itself must really lie.
  Attempt Reach(const Install& install, const Entry& entry) {
    const std::string& top = install.Folder();
    // With its separator: "C:" alone would name the drive's current folder.
    const std::string parent_folder = WithoutTrailingSeparators(ParentOf(top)) + "\\";
    nx::KernelHandle parent(CreateFileW(nx::Wide(parent_folder).c_str(), kHoldAccess,
                                        kHoldSharing, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parent) return Failed(GetLastError());
    const std::string real_parent = RealPath(parent.get());
    if (real_parent.empty()) return {Outcome::kFailed, GetLastError()};
    held_.push_back(std::move(parent));
    expected = Join(real_parent, LastComponent(top));
    if (entry.below_top.empty()) return {Outcome::kDone, 0};

    std::vector<std::string> folders;  // below the top, innermost first
    for (std::string folder = ParentOf(entry.below_top); !folder.empty();
         folder = ParentOf(folder)) {
      folders.push_back(folder);
    }
    const std::string real_top = expected;
    Attempt held = Hold(top, real_top);
    for (auto folder = folders.rbegin(); held.outcome == Outcome::kDone && folder != folders.rend();
         ++folder) {
      held = Hold(Join(top, *folder), Join(real_top, *folder));
    }
    expected = Join(real_top, entry.below_top);
    return held;
  }

  std::string expected;

 private:
  Attempt Hold(const std::string& path, const std::string& real) {
    nx::KernelHandle folder(CreateFileW(nx::Wide(path).c_str(), kHoldAccess, kHoldSharing,
                                        nullptr, OPEN_EXISTING, kOpenTheNameItself, nullptr));
    if (!folder) return Failed(GetLastError());
    DWORD attributes = 0;
    Attempt seen = Inspect(folder.get(), real, true, &attributes);
    // Nothing below a link or a file by a folder's name is the installer's.
    if (seen.outcome == Outcome::kLink) return {Outcome::kAbsent, 0};
    if (seen.outcome == Outcome::kDone) held_.push_back(std::move(folder));
    return seen;
  }

  std::vector<nx::KernelHandle> held_;
};

// Deletes the entry through a handle opened on its own name, after checking through that handle
// what it is: the delete acts on the object checked, and the folders above it are held until the
// handle is closed, which is when the object goes.
Attempt DeleteEntry(const Install& install, const Entry& entry, bool folder) {
  FoldersAbove above;  // made first, so released only after the entry's handle is closed
  Attempt reached = above.Reach(install, entry);
  if (reached.outcome != Outcome::kDone) return reached;
  // Attributes are written to clear a read-only file's attribute.
  nx::KernelHandle handle(
      CreateFileW(nx::Wide(entry.path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                  kShareAll, nullptr, OPEN_EXISTING, kOpenTheNameItself, nullptr));
  if (!handle) return Failed(GetLastError());
  DWORD attributes = 0;
  Attempt seen = Inspect(handle.get(), above.expected, folder, &attributes);
  if (seen.outcome != Outcome::kDone) return seen;

  // The installer leaves its files with normal attributes; a read-only one is removed too, but
  // Windows does not delete a read-only file, so the attribute is cleared first and put back if
  // the delete fails. (FILE_DISPOSITION_INFO_EX's flag that ignores the attribute needs
  // Windows 10.)
  FILE_BASIC_INFO basic = {};
  const bool read_only = !folder && (attributes & FILE_ATTRIBUTE_READONLY);
  if (read_only) {
    if (!GetFileInformationByHandleEx(handle.get(), FileBasicInfo, &basic, sizeof basic))
      return {Outcome::kFailed, GetLastError()};
    FILE_BASIC_INFO writable = basic;
    writable.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle.get(), FileBasicInfo, &writable, sizeof writable))
      return {Outcome::kFailed, GetLastError()};
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  if (!SetFileInformationByHandle(handle.get(), FileDispositionInfo, &disposition,
                                  sizeof disposition)) {
    const DWORD error = GetLastError();
    if (read_only) SetFileInformationByHandle(handle.get(), FileBasicInfo, &basic, sizeof basic);
    return {Outcome::kFailed, error};
  }
  return {Outcome::kDone, 0};
}

bool MayFreeSoon(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

struct Left {
  std::string path;
  Attempt attempt;
};

// Deletes the files; a file a just-ended program still held may come free in a moment, so
// failures are tried again for a short, bounded while. Returns the files that stayed.
std::vector<Left> DeleteFiles(const Install& install, const std::vector<Entry>& files) {
  std::vector<std::pair<Entry, Attempt>> left;
  for (const Entry& file : files) {
    Attempt attempt = DeleteEntry(install, file, false);
    if (attempt.outcome == Outcome::kFailed || attempt.outcome == Outcome::kLink)
      left.emplace_back(file, attempt);
  }
  for (int retry = 0; retry < 5; ++retry) {
    bool worth_waiting = false;
    for (const auto& [file, attempt] : left)
      worth_waiting =
          worth_waiting || (attempt.outcome == Outcome::kFailed && MayFreeSoon(attempt.error));
    if (!worth_waiting) break;
    Sleep(300);
    std::vector<std::pair<Entry, Attempt>> still;
    for (const auto& [file, before] : left) {
      Attempt attempt =
          before.outcome == Outcome::kFailed ? DeleteEntry(install, file, false) : before;
      if (attempt.outcome == Outcome::kFailed || attempt.outcome == Outcome::kLink)
        still.emplace_back(file, attempt);
    }
    left.swap(still);
  }
  std::vector<Left> stayed;
  for (const auto& [file, attempt] : left) stayed.push_back({file.path, attempt});
  return stayed;
}

// The installation's files, the uninstaller's own apart.
struct Files {
  std::vector<Entry> others;
  Entry own;
};

Files FilesOf(const Install& install) {
  Files files;
  const std::string uninstaller = install.UninstallerPath();
  for (const InstalledEntry& entry : kInstalledEntries) {
    if (entry.folder) continue;
    Entry file = EntryOf(install, entry);
    if (SameName(file.path, uninstaller)) {
      files.own = file;
    } else {
      files.others.push_back(file);
    }
  }
  return files;
}

// Removes the installation's folders that are empty, deepest first: the archive lists a folder
// before what it holds. A folder that still holds anything (a user's file, a file that stayed)
// stays.
void RemoveEmptyFolders(const Install& install) {
  constexpr std::size_t kCount = sizeof kInstalledEntries / sizeof kInstalledEntries[0];
  for (std::size_t i = kCount; i-- > 0;) {
    const InstalledEntry& entry = kInstalledEntries[i];
    if (entry.folder) DeleteEntry(install, EntryOf(install, entry), true);
  }
}

// A folder listing under way, ended with FindClose.
struct SearchTraits : nx::NullMeansNone<HANDLE> {
  static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static bool Free(HANDLE handle) { return FindClose(handle) != FALSE; }
};
using Search = nx::Owned<SearchTraits>;

// Whether the installation's folder `folder` holds `file`, at any depth.
bool Holds(const Entry& folder, const Entry& file) {
  const std::string& inner = folder.below_top;
  return inner.empty() ||
         (file.below_top.size() > inner.size() &&
          SameName(file.below_top.substr(0, inner.size()), inner) &&
          file.below_top[inner.size()] == '\\');
}

// Whether `folder` is there and lists nothing but, at most, `name`.
bool HoldsNothingBut(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAW found;
  Search search(FindFirstFileW(nx::Wide(Join(folder, "*")).c_str(), &found));
  if (!search) return false;
  do {
    const std::string item = nx::Narrow(found.cFileName);
    if (item != "." && item != ".." && !SameName(item, name)) return false;
  } while (FindNextFileW(search.get(), &found));
  return true;
}

}  // namespace

RemovalReport RemoveInstallation(const Install& install, OwnFile own) {
  RemovalReport report;
  const Files files = FilesOf(install);
  auto left = DeleteFiles(install, files.others);
  if (left.empty() && own == OwnFile::kRemove) left = DeleteFiles(install, {files.own});
  for (const Left& file : left) {
    report.failures.push_back(file.path + "：" +
                              (file.attempt.outcome == Outcome::kLink
                                   ? std::string(kLinkLeftAlone)
                                   : ErrorText(file.attempt.error)));
  }
  RemoveEmptyFolders(install);
  report.folder_kept = Exists(install.Folder());
  return report;
}

void RemoveOwnFileLast(const Install& install) {
  const Files files = FilesOf(install);
  const std::string own_folder = ParentOf(files.own.path);
  const std::string own_name = LastComponent(files.own.path);
  const auto left = DeleteFiles(install, {files.own});
  const bool deleted = left.empty();
  // Still in use (its program has not ended): Windows deletes it by name when it next starts, as
  // the copy's own file. A link in its place is left alone, as always.
  bool at_restart = !deleted && left.front().attempt.outcome == Outcome::kFailed &&
                    MoveFileExW(nx::Wide(files.own.path).c_str(), nullptr,
                                MOVEFILE_DELAY_UNTIL_REBOOT);
  // A deleted file goes only when the last handle on it has closed, and the system may hold the
  // program file of a process that has just ended a moment longer: until then the folder
  // holding it is not empty, so while it holds nothing else it is tried again for a short,
  // bounded while.
  RemoveEmptyFolders(install);
  for (int retry = 0; deleted && retry < 5 && HoldsNothingBut(own_folder, own_name); ++retry) {
    Sleep(300);
    RemoveEmptyFolders(install);
  }
  at_restart = at_restart || (deleted && HoldsNothingBut(own_folder, own_name));
  if (!at_restart) return;
  // The folders holding the file go after it, once empty (one holding anything else stays then
  // too). A link is nothing of the installation's.
  constexpr std::size_t kCount = sizeof kInstalledEntries / sizeof kInstalledEntries[0];
  for (std::size_t i = kCount; i-- > 0;) {
    const InstalledEntry& entry = kInstalledEntries[i];
    if (!entry.folder) continue;
    const Entry folder = EntryOf(install, entry);
    const DWORD attributes = GetFileAttributesW(nx::Wide(folder.path).c_str());
    if (Holds(folder, files.own) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      MoveFileExW(nx::Wide(folder.path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
}

}  // namespace varnel
