#include "payload/uninstaller/removal.h"

#include <windows.h>

#include "payload/uninstaller/paths.h"

namespace varnel {
namespace {

enum class Outcome { kRemoved, kAbsent, kFailed };

struct Attempt {
  Outcome outcome;
  DWORD error;
};

// A folder the user replaced by a link (junction, symbolic link) leads outside the
// installation: nothing below it is the installer's.
bool IsLink(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether every folder between the top folder and `path` is a plain folder.
bool ReachedWithoutLinks(const Install& install, const std::string& path) {
  for (std::string folder = ParentOf(path); folder.size() > install.Folder().size();
       folder = ParentOf(folder)) {
    if (IsLink(folder)) return false;
  }
  return !IsLink(install.Folder());
}

Attempt DeleteOneFile(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {Outcome::kAbsent, 0};
    return {Outcome::kFailed, error};
  }
  // A folder of the user's by the name of one of the files is not the installer's.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {Outcome::kAbsent, 0};
  // The installer leaves its files with normal attributes; a read-only one is removed too.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileA(path.c_str())) return {Outcome::kRemoved, 0};
  return {Outcome::kFailed, GetLastError()};
}

bool MayFreeSoon(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// Deletes the files; a file a just-ended program still held may come free in a moment, so
// failures are tried again for a short, bounded while. Returns the files that stayed.
std::vector<std::pair<std::string, DWORD>> DeleteFiles(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, DWORD>> failed;
  for (const std::string& path : paths) {
    Attempt attempt = DeleteOneFile(path);
    if (attempt.outcome == Outcome::kFailed) failed.emplace_back(path, attempt.error);
  }
  for (int retry = 0; retry < 5 && !failed.empty(); ++retry) {
    bool worth_waiting = false;
    for (const auto& [path, error] : failed) worth_waiting = worth_waiting || MayFreeSoon(error);
    if (!worth_waiting) break;
    Sleep(300);
    std::vector<std::pair<std::string, DWORD>> still;
    for (const auto& [path, error] : failed) {
      Attempt attempt = DeleteOneFile(path);
      if (attempt.outcome == Outcome::kFailed) still.emplace_back(path, attempt.error);
    }
    failed.swap(still);
  }
  return failed;
}

}  // namespace

RemovalReport RemoveInstallation(const Install& install) {
  RemovalReport report;
  const std::string uninstaller = install.UninstallerPath();
  std::vector<std::string> files;
  for (const InstalledEntry& entry : kInstalledEntries) {
    const std::string path = install.PathOf(entry);
    if (entry.folder || SameName(path, uninstaller)) continue;
    if (ReachedWithoutLinks(install, path)) files.push_back(path);
  }
  auto failed = DeleteFiles(files);
  if (failed.empty() && ReachedWithoutLinks(install, uninstaller)) {
    failed = DeleteFiles({uninstaller});
  }
  for (const auto& [path, error] : failed)
    report.failures.push_back(path + "：" + ErrorText(error));

  // Folders, deepest first: the archive lists a folder before what it holds. A folder that
  // still holds anything (a user's file, a file that stayed) is not empty and stays.
  constexpr std::size_t kCount = sizeof kInstalledEntries / sizeof kInstalledEntries[0];
  for (std::size_t i = kCount; i-- > 0;) {
    const InstalledEntry& entry = kInstalledEntries[i];
    if (!entry.folder) continue;
    const std::string path = install.PathOf(entry);
    if (!Exists(path) || IsLink(path) || !ReachedWithoutLinks(install, path)) continue;
    RemoveDirectoryA(path.c_str());
  }
  report.folder_kept = Exists(install.Folder());
  return report;
}

}  // namespace varnel
