/*
 * File and folder helpers for tests. They cover unique temporary folders that are removed
 * recursively when their owner is destroyed, and whole-file reads and writes. They also read a
 * program's embedded manifest, parse key=value report files, and snapshot a folder tree as a map
 * from relative path to contents. Missing files and failed calls give empty results rather than
 * errors.
 */
#include "tests/support/test_paths.h"

#include <windows.h>

#include <cstdio>

namespace nxtest {

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  // Children are removed before the folder itself, since RemoveDirectoryA fails on a non-empty
  // folder. Subfolders are handled by recursion.
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        // Read-only files cannot be deleted, so their attributes are reset first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &data));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

std::string TestBinFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  // Everything before the last backslash of the executable's path.
  return s.substr(0, s.find_last_of('\\'));
}

TempFolder::TempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  static LONG counter = 0;
  char name[MAX_PATH];
  // The process id, the tick count and a counter shared by all instances and incremented
  // atomically keep names distinct, even for two folders made in the same tick.
  std::snprintf(name, sizeof name, "%snxtest_%lu_%lu_%ld", base, GetCurrentProcessId(),
                GetTickCount(), InterlockedIncrement(&counter));
  path_ = name;
  CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  RemoveTree(path_);
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  // Write sharing lets the file be read while another process still holds it open for writing.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  CloseHandle(h);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS replaces any existing file, truncating it.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

std::string ProgramManifest(const std::string& program) {
  // The program is mapped as data only, so none of its code runs. Resource type 24 with id 1 is
  // RT_MANIFEST at CREATEPROCESS_MANIFEST_RESOURCE_ID.
  HMODULE image = LoadLibraryExA(program.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (image == nullptr) return {};
  std::string manifest;
  if (HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    if (bytes != nullptr) manifest.assign(bytes, SizeofResource(image, found));
  }
  FreeLibrary(image);
  return manifest;
}

std::map<std::string, std::string> ReadReportFields(const std::string& path) {
  std::map<std::string, std::string> fields;
  std::string text = ReadWholeFile(path);
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    std::size_t eq = line.find('=');
    // Each line is split at its first '=', so a=b=c gives key a and value b=c. Lines without '='
    // are skipped, and a repeated key keeps its last value.
    if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    // The last line needs no closing newline.
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return fields;
}

namespace {

void AddBelow(const std::string& folder, const std::string& below,
              std::map<std::string, std::string>* tree) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\" + below + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*tree)[below + name + "\\"] = "";
      AddBelow(folder, below + name + "\\", tree);
    } else {
      (*tree)[below + name] = ReadWholeFile(folder + "\\" + below + name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::map<std::string, std::string> FolderTree(const std::string& folder) {
  std::string base = folder;
  while (!base.empty() && base.back() == '\\') base.pop_back();
  std::map<std::string, std::string> tree;
  AddBelow(base, "", &tree);
  return tree;
}

}  // namespace nxtest
