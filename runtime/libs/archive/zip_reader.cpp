#include "runtime/libs/archive/zip_reader.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/archive/archive_stream.h"
#include "runtime/libs/archive/entry_decoder.h"
#include "runtime/libs/archive/zip_entry_fields.h"

namespace nx {
namespace {

// --- times ------------------------------------------------------------------------------------

// A Unix time as UTC, broken down into calendar fields (0 milliseconds).
FILETIME UnixTimeToFileTime(std::int32_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // The civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
  std::int64_t z = days + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);

  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  st.wHour = static_cast<WORD>(rest / 3600);
  st.wMinute = static_cast<WORD>(rest / 60 % 60);
  st.wSecond = static_cast<WORD>(rest % 60);
  FILETIME ft = {};
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

// The offset of the last "/" or "\" that is a character of its own, or npos.
std::size_t LastPathSeparator(std::string_view path) {
  std::size_t slash = FindLastSeparator(path, '/');
  std::size_t backslash = FindLastSeparator(path, '\\');
  if (slash == std::string_view::npos) return backslash;
  if (backslash == std::string_view::npos) return slash;
  return std::max(slash, backslash);
}

}  // namespace

std::unique_ptr<ZipReader> ZipReader::Open(const char* path, HANDLE held_file) {
  ArchiveSource source;
  source.held_file = held_file;
  zlib_filefunc64_def functions = ArchiveFileFunctions(&source);
  unzFile file = unzOpen2_64(path, &functions);
  if (!file) return nullptr;
  ArchiveStream* stream = source.opened;
  wchar_t current[MAX_PATH + 1] = {};
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, current);
  std::string base =
      n > 0 && n < MAX_PATH + 1 ? Narrow(std::wstring_view(current, n)) : std::string();
  if (!base.empty() && FindLastSeparator(base, '\\') + 1 != base.size()) base += '\\';
  return std::unique_ptr<ZipReader>(new ZipReader(file, stream, std::move(base)));
}

ZipReader::~ZipReader() {
  unzClose(file_);
}

EntryStatus ZipReader::Seek(std::uint32_t index) {
  if (position_ < 0 || index < position_) {
    int r = unzGoToFirstFile(file_);
    if (r != UNZ_OK) {
      position_ = -1;
      return r == UNZ_END_OF_LIST_OF_FILE ? EntryStatus::kPastEnd : EntryStatus::kFault;
    }
    position_ = 0;
  }
  while (position_ < index) {
    int r = unzGoToNextFile(file_);
    if (r == UNZ_END_OF_LIST_OF_FILE) return EntryStatus::kPastEnd;  // the cursor stays put
    if (r != UNZ_OK) {
      position_ = -1;
      return EntryStatus::kFault;
    }
    ++position_;
  }
  return EntryStatus::kOk;
}

EntryStatus ZipReader::ReadCurrentInfo(std::uint32_t index, ZipEntryInfo* info) {
  unz_file_info64 stored = {};
  char name[sizeof info->name] = {};
  if (unzGetCurrentFileInfo64(file_, &stored, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return EntryStatus::kFault;
  }
  *info = {};
  info->index = index;
  std::size_t length = std::min<std::size_t>(stored.size_filename, sizeof name - 1);
  std::memcpy(info->name, name, length);
  info->name[length] = 0;
  info->attributes = EntryAttributes(static_cast<std::uint32_t>(stored.external_fa));
  info->packed_size = static_cast<std::uint32_t>(stored.compressed_size);
  info->unpacked_size = static_cast<std::uint32_t>(stored.uncompressed_size);

  // The DOS date and time as they stand (no time-zone adjustment) ...
  FILETIME dos = {};
  DosDateTimeToFileTime(HIWORD(stored.dosDate), LOWORD(stored.dosDate), &dos);
  info->access_time = info->creation_time = info->write_time = dos;

  // ... unless the local extra field carries Unix times.
  if (unzOpenCurrentFile(file_) == UNZ_OK) {
    int size = unzGetLocalExtrafield(file_, nullptr, 0);
    if (size > 4) {
      std::vector<std::uint8_t> extra(static_cast<std::size_t>(size));
      if (unzGetLocalExtrafield(file_, extra.data(), static_cast<unsigned>(size)) == size) {
        if (auto times = FindUnixTimes(extra)) {
          if (times->write) info->write_time = UnixTimeToFileTime(*times->write);
          if (times->access) info->access_time = UnixTimeToFileTime(*times->access);
          if (times->creation) info->creation_time = UnixTimeToFileTime(*times->creation);
        }
      }
    }
    unzCloseCurrentFile(file_);  // nothing was inflated: no checksum to compare
  }
  return EntryStatus::kOk;
}

EntryStatus ZipReader::EntryInfo(std::uint32_t index, ZipEntryInfo* info) {
  if (cached_ && cache_.index == index) {
    *info = cache_;
    return EntryStatus::kOk;
  }
  cached_ = false;
  EntryStatus status = Seek(index);
  if (status == EntryStatus::kOk) status = ReadCurrentInfo(index, &cache_);
  if (status != EntryStatus::kOk) return status;
  cached_ = true;
  *info = cache_;
  return status;
}

void ZipReader::CreateRelativeFolders(const std::string& target) const {
  std::size_t last = LastPathSeparator(target);
  if (last == std::string::npos || last == 0) return;
  std::string folder = target.substr(0, last);
  // Only a relative folder without parent references is created here.
  if (folder[0] == '/' || folder[0] == '\\') return;
  if (folder.size() >= 2 && folder[1] == ':') return;
  if (folder.find("..\\") != std::string::npos || folder.find("../") != std::string::npos) return;
  // Character by character: a byte of a longer character is never a separator.
  for (std::size_t i = 0, n = 0; i <= folder.size(); i += n) {
    n = i < folder.size() ? CharacterLength(folder, i) : 1;
    if (i == folder.size() || (n == 1 && (folder[i] == '/' || folder[i] == '\\'))) {
      // An existing one is fine.
      CreateDirectoryW(Wide(base_ + folder.substr(0, i)).c_str(), nullptr);
    }
  }
}

bool ZipReader::UnpackEntry(std::uint32_t index, const std::string& target, DWORD* error,
                            NewFile how) {
  DWORD code = UnpackEntryOrError(index, target, how);
  if (error) *error = code;
  return code == ERROR_SUCCESS;
}

DWORD ZipReader::UnpackEntryOrError(std::uint32_t index, const std::string& target, NewFile how) {
  ZipEntryInfo info;
  if (EntryInfo(index, &info) != EntryStatus::kOk) return ERROR_FILE_CORRUPT;
  // The cursor is on `index` now; the checksum and the full declared length are read again.
  unz_file_info64 stored = {};
  if (unzGetCurrentFileInfo64(file_, &stored, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ERROR_FILE_CORRUPT;
  CreateRelativeFolders(target);
  // A fresh name is created as a file of its own: whatever stands there already, a link
  // among them, makes it fail instead of being written through.
  // The entry's name is the archive's text: it becomes UTF-16 only here, where the file is made.
  const std::wstring wide_target = Wide(target);
  KernelHandle out(CreateFileW(
      wide_target.c_str(), GENERIC_WRITE, 0, nullptr,
      how == NewFile::kFreshName ? CREATE_NEW : CREATE_ALWAYS,
      info.attributes | (how == NewFile::kFreshName ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
  if (!out.Valid()) return GetLastError();

  DWORD code = ERROR_SUCCESS;
  // A write may take only part of what it was given (a disk filling up): the rest is written
  // again, and the write that gets nothing in says why.
  auto write = [&out, &code](const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(out.get(), data, static_cast<DWORD>(size), &written, nullptr)) {
        code = GetLastError();
        return false;
      }
      if (written == 0) {
        code = ERROR_WRITE_FAULT;
        return false;
      }
      data += written;
      size -= written;
    }
    return true;
  };
  // The packed bytes are taken as they stand and unpacked here, so that the unpacked length
  // can be held against the declared one (minizip's own reading stops at the declared length
  // and skips its checksum test when the data end early).
  int method = 0;
  if (unzOpenCurrentFile2(file_, &method, nullptr, 1) != UNZ_OK) {
    code = ERROR_FILE_CORRUPT;
  } else {
    EntryDecoder decoder(method, stored.uncompressed_size, static_cast<std::uint32_t>(stored.crc),
                         write);
    EntryDecoder::Status status = EntryDecoder::Status::kOk;
    // minizip has checked the local header and found where the packed bytes begin; they are
    // read from there straight off the file, 16 KB at a time.
    std::uint64_t at = unzGetCurrentFileZStreamPos64(file_);
    std::uint64_t left = stored.compressed_size;
    std::uint8_t buffer[16384];
    for (;;) {
      if (left == 0) {
        status = decoder.Finish();
        break;
      }
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof buffer));
      const std::size_t got = ReadArchiveAt(*stream_, at, buffer, want);
      if (got != want) {  // the archive ends inside the entry's packed data, or cannot be read
        code = ERROR_READ_FAULT;
        break;
      }
      at += got;
      left -= got;
      status = decoder.Feed(buffer, got);
      if (status != EntryDecoder::Status::kOk) break;
    }
    if (code == ERROR_SUCCESS) {
      if (status == EntryDecoder::Status::kDamaged) code = ERROR_CRC;
      if (status == EntryDecoder::Status::kUnsupported) code = ERROR_NOT_SUPPORTED;
    }
    unzCloseCurrentFile(file_);  // opened raw: minizip compares nothing, the decoder did
  }
  if (code == ERROR_SUCCESS && GetFileType(out.get()) == FILE_TYPE_DISK) {
    SetFileTime(out.get(), &info.creation_time, &info.access_time, &info.write_time);
  }
  if (!out.Close() && code == ERROR_SUCCESS) code = GetLastError();
  if (code != ERROR_SUCCESS) {
    SetFileAttributesW(wide_target.c_str(), FILE_ATTRIBUTE_NORMAL);  // the entry's read-only bit
    DeleteFileW(wide_target.c_str());
  }
  return code;
}

}  // namespace nx
