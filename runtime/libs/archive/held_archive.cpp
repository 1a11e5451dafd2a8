#include "runtime/libs/archive/held_archive.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "runtime/core/file_by_handle.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// zlib's crc32 takes at most a uInt at a time.
constexpr std::size_t kCrcStep = 1u << 30;

std::uint32_t Crc32Of(const std::uint8_t* bytes, std::size_t size) {
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t done = 0; done < size;) {
    std::size_t n = std::min(size - done, kCrcStep);
    crc = crc32(crc, bytes + done, static_cast<uInt>(n));
    done += n;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace

bool HeldArchive::Write(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                        DWORD* error) {
  Release();
  auto fail = [this, error](DWORD code) {
    if (error) *error = code;
    return false;
  };
  if (DWORD code = RemovePlainFile(path); code != ERROR_SUCCESS) return fail(code);
  // A new name, created here: if anything was put under it since, this fails rather than
  // write through it. Others may read the file; nobody may write, rename or delete it.
  KernelHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return fail(GetLastError());
  for (std::size_t done = 0; done < size;) {
    const DWORD step = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
    DWORD written = 0;
    // A write may take only part of what it was given (a disk filling up): the rest is
    // written again, and the write that gets nothing in says why.
    if (!WriteFile(file.get(), bytes + done, step, &written, nullptr) || written == 0) {
      DWORD code = GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
      // Half an archive is of no use to anyone: it goes with its handle.
      DeleteThroughHandle(file.get(), FILE_ATTRIBUTE_NORMAL);
      return fail(code);
    }
    done += written;
  }
  file_ = std::move(file);
  path_ = path;
  length_ = size;
  crc32_ = Crc32Of(bytes, size);
  if (error) *error = ERROR_SUCCESS;
  return true;
}

DWORD HeldArchive::Verify() const {
  if (!file_) return ERROR_INVALID_HANDLE;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file_.get(), &size)) return GetLastError();
  if (static_cast<std::uint64_t>(size.QuadPart) != length_) return ERROR_CRC;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN)) return GetLastError();
  std::vector<std::uint8_t> buffer(1u << 16);
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint64_t left = length_; left > 0;) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(left, buffer.size()));
    if (!ReadFile(file_.get(), buffer.data(), want, &got, nullptr)) return GetLastError();
    if (got == 0) return ERROR_CRC;  // shorter than it said a moment ago
    crc = crc32(crc, buffer.data(), got);
    left -= got;
  }
  return static_cast<std::uint32_t>(crc) == crc32_ ? ERROR_SUCCESS : ERROR_CRC;
}

bool HeldArchive::Remove(DWORD* error) {
  DWORD code = file_ ? DeleteThroughHandle(file_.get(), FILE_ATTRIBUTE_NORMAL) : ERROR_SUCCESS;
  Release();
  if (error) *error = code;
  return code == ERROR_SUCCESS;
}

void HeldArchive::Release() {
  file_.Reset();
  path_.clear();
  length_ = 0;
  crc32_ = 0;
}

HeldArchive& TheHeldArchive() {
  static HeldArchive archive;  // the window thread is the only one that installs
  return archive;
}

}  // namespace nx
