#include "runtime/core/file_by_handle.h"

#include <vector>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

bool IsAbsent(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Whether `path` ends with a backslash of its own (never the second byte of a character; a
// lone backslash, a root, stays).
bool EndsWithSeparator(const std::string& path) {
  return path.size() > 1 && FindLastSeparator(path, '\\') == path.size() - 1;
}

// `path`'s last name as written.
std::string LastName(const std::string& path) {
  std::string trimmed = path;
  while (EndsWithSeparator(trimmed)) trimmed.pop_back();
  std::size_t last = FindLastSeparator(trimmed, '\\');
  return last == std::string::npos ? trimmed : trimmed.substr(last + 1);
}

// The long form of `path`'s last name (a short 8.3 name stands for it otherwise).
std::string LongLastName(const std::string& path) {
  wchar_t longer[MAX_PATH * 2];
  DWORD n = GetLongPathNameW(Wide(path).c_str(), longer, MAX_PATH * 2);
  return LastName(n > 0 && n < MAX_PATH * 2 ? Narrow(std::wstring_view(longer, n)) : path);
}

// The folder `path` lies in, as written (without its closing backslash).
std::string FolderOf(const std::string& path) {
  std::string trimmed = path;
  while (EndsWithSeparator(trimmed)) trimmed.pop_back();
  std::size_t last = FindLastSeparator(trimmed, '\\');
  return last == std::string::npos ? std::string() : trimmed.substr(0, last + 1);
}

// The path of what `file` is, without the "\\?\" prefix; "" when the system cannot say.
std::string OpenedPath(HANDLE file) {
  std::vector<wchar_t> name(MAX_PATH * 2);
  DWORD n = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED);
  if (n >= name.size()) {
    name.resize(n + 1);
    n = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                  FILE_NAME_NORMALIZED);
  }
  if (n == 0 || n >= name.size()) return std::string();
  std::string path = Narrow(std::wstring_view(name.data(), n));
  if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + path.substr(8);
  if (path.compare(0, 4, "\\\\?\\") == 0) return path.substr(4);
  return path;
}

}  // namespace

KernelHandle OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share) {
  return KernelHandle(CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
}

bool IsLinkOpened(HANDLE file, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return true;
  }
  // What was opened must be the folder it lies in, as that folder really is (the installation
  // folder itself may well lie behind a link the user chose), followed by its own name.
  const std::string folder = FolderOf(path);
  if (folder.empty()) return false;
  KernelHandle parent(CreateFileW(Wide(folder).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const std::string opened = OpenedPath(file);
  std::string folder_path = parent ? OpenedPath(parent.get()) : std::string();
  // Where the system cannot say what it opened (some network file systems), the attributes
  // have spoken: on those the links show as reparse points.
  if (opened.empty() || folder_path.empty()) return false;
  // A root ("C:\") ends with its backslash; a folder whose last character ends in byte 0x5C
  // does not.
  if (FindLastSeparator(folder_path, '\\') + 1 != folder_path.size()) folder_path += '\\';
  // Compared as the file system names them, in UTF-16, whatever the system's code page.
  const std::wstring opened_wide = Wide(opened);
  auto same = [&opened_wide](const std::string& expected) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, opened_wide.c_str(), -1,
                          Wide(expected).c_str(), -1) == CSTR_EQUAL;
  };
  // The name as given first; its long form (a short 8.3 name) only when that differs: under
  // Wine the long form costs a look at every level of the path.
  return !same(folder_path + LastName(path)) && !same(folder_path + LongLastName(path));
}

DWORD DeleteThroughHandle(HANDLE file, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    FILE_BASIC_INFO basic = {};
    // 0 would mean "leave the attributes as they are"; NORMAL stands alone or not at all.
    const DWORD rest = attributes & ~FILE_ATTRIBUTE_READONLY;
    basic.FileAttributes = rest ? rest : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
    return GetLastError();
  return ERROR_SUCCESS;
}

DWORD RemovePlainFile(const std::string& path) {
  if (IsLink(path)) return kLinkRefused;
  KernelHandle old =
      OpenWithoutFollowing(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  if (!old) {
    DWORD code = GetLastError();
    return IsAbsent(code) ? ERROR_SUCCESS : code;
  }
  if (IsLinkOpened(old.get(), path)) return kLinkRefused;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(old.get(), &info)) return GetLastError();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_DIRECTORY;
  return DeleteThroughHandle(old.get(), info.dwFileAttributes);
}

bool IsLink(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  KernelHandle opened = OpenWithoutFollowing(path, FILE_READ_ATTRIBUTES);
  return opened && IsLinkOpened(opened.get(), path);
}

}  // namespace nx
