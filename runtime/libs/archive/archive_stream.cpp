#include "runtime/libs/archive/archive_stream.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

constexpr std::size_t kWindowSize = 65536;
// Reads of this size or more bypass the window: copying them through it would only add a copy.
constexpr std::size_t kDirectReadSize = 16384;

}  // namespace

class ArchiveStream {
 public:
  ArchiveStream(KernelHandle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  // minizip's reads, at its own position.
  std::size_t Read(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      if (Window* window = WindowHolding(position_)) {
        std::size_t offset = static_cast<std::size_t>(position_ - window->start);
        std::size_t n = std::min(size - done, window->bytes.size() - offset);
        std::memcpy(out + done, window->bytes.data() + offset, n);
        done += n;
        position_ += n;
        continue;
      }
      if (size - done >= kDirectReadSize) {
        std::size_t got = ReadFileAt(position_, out + done, size - done);
        done += got;
        position_ += got;
        break;  // a short read is the end of the file (or a failure, noted)
      }
      if (!Refill(position_)) break;
    }
    return done;
  }

  // A read of the packed data, past minizip: from a window when one holds all of it (a small
  // entry lies in the window its local header was read with), else straight from the file.
  std::size_t ReadAt(std::uint64_t at, std::uint8_t* out, std::size_t size) {
    if (Window* window = WindowHolding(at)) {
      std::size_t offset = static_cast<std::size_t>(at - window->start);
      if (window->bytes.size() - offset >= size) {
        std::memcpy(out, window->bytes.data() + offset, size);
        return size;
      }
    }
    return ReadFileAt(at, out, size);
  }

  std::uint64_t Tell() const { return position_; }

  bool Seek(std::int64_t offset, int origin) {
    std::int64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? static_cast<std::int64_t>(position_)
                        : origin == ZLIB_FILEFUNC_SEEK_END ? static_cast<std::int64_t>(size_)
                                                           : 0;
    if (base + offset < 0) return false;
    position_ = static_cast<std::uint64_t>(base + offset);
    return true;
  }

  bool Failed() const { return failed_; }

  // The file's own pointer is not known: the first read moves it.
  void ForgetFilePosition() { file_position_ = kPositionUnknown; }

 private:
  struct Window {
    std::uint64_t start = 0;
    std::vector<std::uint8_t> bytes;
    std::uint64_t last_use = 0;
  };

  static constexpr std::uint64_t kPositionUnknown = ~std::uint64_t{0};

  Window* WindowHolding(std::uint64_t at) {
    for (Window& window : windows_) {
      if (at >= window.start && at - window.start < window.bytes.size()) {
        window.last_use = ++uses_;
        return &window;
      }
    }
    return nullptr;
  }

  // Fills the window used longer ago (one stays on the central directory while the other
  // follows the local headers) with the 64 KB from `at` on, or with the file's last 64 KB when
  // `at` lies among them: minizip looks for the end records backwards from the end of the file,
  // a kilobyte at a time, and one read then serves the whole search. False when nothing holding
  // `at` could be read.
  bool Refill(std::uint64_t at) {
    if (at >= size_) return false;
    Window& window = windows_[0].last_use < windows_[1].last_use ? windows_[0] : windows_[1];
    window.start = size_ > kWindowSize ? std::min<std::uint64_t>(at, size_ - kWindowSize) : 0;
    window.bytes.resize(kWindowSize);
    window.bytes.resize(ReadFileAt(window.start, window.bytes.data(), kWindowSize));
    window.last_use = ++uses_;
    return WindowHolding(at) != nullptr;
  }

  // The file's own pointer is moved only when a read does not start where the last one ended:
  // packed data read straight through costs one seek per entry, not one per read.
  std::size_t ReadFileAt(std::uint64_t at, std::uint8_t* out, std::size_t size) {
    if (at != file_position_) {
      LARGE_INTEGER distance;
      distance.QuadPart = static_cast<LONGLONG>(at);
      if (!SetFilePointerEx(file_.get(), distance, nullptr, FILE_BEGIN)) return Fail();
      file_position_ = at;
    }
    DWORD got = 0;
    if (!ReadFile(file_.get(), out, static_cast<DWORD>(size), &got, nullptr)) return Fail();
    file_position_ += got;
    return got;
  }

  // After a failure the file's position is not known any more: the next read moves it.
  std::size_t Fail() {
    failed_ = true;
    file_position_ = kPositionUnknown;
    return 0;
  }

  KernelHandle file_;  // closed when minizip closes the stream
  std::uint64_t size_;
  std::uint64_t position_ = 0;       // where minizip reads next
  std::uint64_t file_position_ = 0;  // where the file's own pointer stands
  Window windows_[2];
  std::uint64_t uses_ = 0;
  bool failed_ = false;
};

namespace {

ArchiveStream* StreamOf(voidpf stream) {
  return static_cast<ArchiveStream*>(stream);
}

// A handle of our own on the held file: the same open file (its sharing, its position apart:
// every read here says where it reads), closed with the stream.
KernelHandle DuplicateOf(HANDLE held) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), held, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return KernelHandle();
  }
  return KernelHandle(copy);
}

// `source`, when given, is the caller's ArchiveSource.
voidpf ZCALLBACK OpenArchive(voidpf source, const void* name, int mode) {
  if (!name || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
    return nullptr;
  auto* from = static_cast<ArchiveSource*>(source);
  KernelHandle file =
      from && from->held_file
          ? DuplicateOf(from->held_file)
          : KernelHandle(CreateFileW(Wide(static_cast<const char*>(name)).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return nullptr;
  auto* stream = new ArchiveStream(std::move(file), static_cast<std::uint64_t>(size.QuadPart));
  // The held file's own pointer is wherever its writer left it.
  if (from && from->held_file) stream->ForgetFilePosition();
  if (from) from->opened = stream;
  return stream;
}

uLong ZCALLBACK ReadArchive(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(
      StreamOf(stream)->Read(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(size)));
}

uLong ZCALLBACK WriteArchive(voidpf, voidpf, const void*, uLong) {
  return 0;
}  // read only

ZPOS64_T ZCALLBACK TellArchive(voidpf /*opaque*/, voidpf stream) {
  return StreamOf(stream)->Tell();
}

long ZCALLBACK SeekArchive(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  return StreamOf(stream)->Seek(static_cast<std::int64_t>(offset), origin) ? 0 : -1;
}

int ZCALLBACK CloseArchive(voidpf /*opaque*/, voidpf stream) {
  delete StreamOf(stream);
  return 0;
}

int ZCALLBACK ArchiveError(voidpf /*opaque*/, voidpf stream) {
  return StreamOf(stream)->Failed() ? 1 : 0;
}

}  // namespace

zlib_filefunc64_def ArchiveFileFunctions(ArchiveSource* source) {
  zlib_filefunc64_def functions = {};
  functions.opaque = source;
  functions.zopen64_file = &OpenArchive;
  functions.zread_file = &ReadArchive;
  functions.zwrite_file = &WriteArchive;
  functions.ztell64_file = &TellArchive;
  functions.zseek64_file = &SeekArchive;
  functions.zclose_file = &CloseArchive;
  functions.zerror_file = &ArchiveError;
  return functions;
}

std::size_t ReadArchiveAt(ArchiveStream& stream, std::uint64_t offset, std::uint8_t* out,
                          std::size_t size) {
  return stream.ReadAt(offset, out, size);
}

}  // namespace nx
