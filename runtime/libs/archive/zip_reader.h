// The zip reader of the archive unit: opens a ZIP file by name, answers the entry info of an
// entry index (central-directory order) and unpacks one entry to a file. Built on minizip's
// unzip interface, reading the archive through CreateFileW (the name is the program's text).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace nx {

class ArchiveStream;

struct ZipEntryInfo {
  std::uint32_t index;
  char name[260];            // the stored name, cut to 259 bytes
  std::uint32_t attributes;  // Windows file attributes (EntryAttributes)
  FILETIME access_time;
  FILETIME creation_time;
  FILETIME write_time;
  std::uint32_t packed_size;
  std::uint32_t unpacked_size;
};

enum class EntryStatus {
  kOk,
  kPastEnd,  // the index lies past the last entry
  kFault,    // the central directory could not be read at this entry
};

class ZipReader {
 public:
  // Opens the archive for reading (shared with other readers only) and reads its central
  // directory. Null when the file cannot be opened or is no readable ZIP archive. Records the
  // current directory as the base of relative folder creation. With `held_file`, the archive is
  // read through that open file instead (`path` then only names it).
  static std::unique_ptr<ZipReader> Open(const char* path, HANDLE held_file = nullptr);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // The entry info of entry `index`. Entries are reached in order: a lower index than the
  // current one starts again from the first entry. Asking twice in a row for the same index
  // answers from the last reading.
  EntryStatus EntryInfo(std::uint32_t index, ZipEntryInfo* info);

  // Unpacks file entry `index` to `target`, created anew with the entry's attributes and given
  // its times. False when the entry cannot be read, the file cannot be created or written, or
  // the unpacked data do not match the entry's checksum or declared length (shorter or
  // longer); a file that was started is then removed again, so no damaged copy is left under
  // the entry's name. `error` receives the reason as a Windows error code (ERROR_SUCCESS, the
  // system's own code for a file that cannot be created or written, ERROR_CRC for damaged
  // data, ERROR_FILE_CORRUPT for an unreadable entry, ERROR_NOT_SUPPORTED for an unknown
  // packing method).
  //
  // kFreshName creates the target only where nothing stands under its name yet (an existing
  // file, folder or link fails with the system's code), and removes it again on a failure.
  enum class NewFile { kReplace, kFreshName };
  bool UnpackEntry(std::uint32_t index, const std::string& target, DWORD* error = nullptr,
                   NewFile how = NewFile::kReplace);

 private:
  ZipReader(void* file, ArchiveStream* stream, std::string base)
      : file_(file), stream_(stream), base_(std::move(base)) {}

  // Moves minizip's cursor to entry `index`.
  EntryStatus Seek(std::uint32_t index);
  DWORD UnpackEntryOrError(std::uint32_t index, const std::string& target, NewFile how);
  EntryStatus ReadCurrentInfo(std::uint32_t index, ZipEntryInfo* info);
  // Creates the folders of a relative target below the base directory.
  void CreateRelativeFolders(const std::string& target) const;

  void* file_;                  // unzFile
  ArchiveStream* stream_;       // the archive minizip reads (minizip's: closed by unzClose)
  std::string base_;            // the current directory at opening, with a trailing backslash
  std::int64_t position_ = -1;  // the entry minizip's cursor is on (-1: not placed yet)
  bool cached_ = false;
  ZipEntryInfo cache_ = {};
};

}  // namespace nx
