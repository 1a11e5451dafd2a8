/*
 * Reads a file through the ByteSource interface: the constructor opens it and records its size,
 * Read loops over chunks and advances the tracked position, and Seek moves the file pointer and
 * that position together.
 */
#include "runtime/picture/file_source.h"

#include "runtime/core/wide_text.h"

namespace nx {

FileSource::FileSource(const char* path)
    : file_(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
  LARGE_INTEGER size;
  if (file_ && GetFileSizeEx(file_.get(), &size)) {
    size_ = static_cast<std::uint64_t>(size.QuadPart);
  }
}

std::size_t FileSource::Read(void* out, std::size_t count) {
  if (!IsOpen()) return 0;
  auto* to = static_cast<std::uint8_t*>(out);
  std::size_t total = 0;
  // ReadFile takes 32-bit counts.
  while (total < count) {
    const std::size_t left = count - total;
    // Each call is capped at 1 GiB, within ReadFile's 32-bit count; 3 GiB left takes three calls.
    const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD got = 0;
    // A zero count means end of file, so a short total is returned.
    if (!ReadFile(file_.get(), to + total, chunk, &got, nullptr) || got == 0) break;
    total += got;
  }
  position_ += total;
  return total;
}

bool FileSource::Seek(std::uint64_t position) {
  if (!IsOpen() || position > size_) return false;
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) return false;
  position_ = position;
  return true;
}

}  // namespace nx
