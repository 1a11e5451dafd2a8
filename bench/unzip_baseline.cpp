// The lowest-level way to unpack the suite archive on Windows, to measure the runtime's unpacking
// against: the central directory read once, each entry inflated with zlib through a 16 KB buffer
// and written with WriteFile, its checksum compared. No minizip, no runtime.
//
//   unzip_baseline ARCHIVE DESTINATION RESULT_FILE [--write-first]
//
// Writes the elapsed milliseconds to RESULT_FILE (a file, not stdout: Wine's background
// processes may hold a pipe open). With --write-first the archive is first loaded into memory
// (not timed) and the timed part begins by writing it into DESTINATION as Varnelsafe.zip in one
// WriteFile call, then unpacks that copy: the least any installer carrying the archive must do.
#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Size of both buffers in UnpackEntry, so each ReadFile and WriteFile there moves at most 16384
// bytes.
constexpr DWORD kChunk = 16384;

// Owns one handle and closes it on destruction. INVALID_HANDLE_VALUE, which CreateFileA returns on
// failure, marks "no handle".
class File {
 public:
  explicit File(HANDLE h) : h_(h) {}
  ~File() {
    if (Valid()) CloseHandle(h_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  // Gives up the handle before closing it, so the destructor never closes it twice, and reports
  // whether CloseHandle succeeded.
  bool Close() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

std::uint32_t U16(const std::uint8_t* p) {
  return p[0] | p[1] << 8;
}
std::uint32_t U32(const std::uint8_t* p) {
  return U16(p) | U16(p + 2) << 16;
}

bool ReadAt(HANDLE file, std::uint64_t offset, void* buffer, DWORD size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD got = 0;
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
         ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

struct Entry {
  std::string name;
  std::uint32_t method, crc, packed, unpacked, local_offset;
};

// Reads the end record, then the whole central directory in one read. The entry count, directory
// size and directory offset come from end-record offsets 10, 12 and 16.
bool ReadDirectory(HANDLE file, std::vector<Entry>* entries) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 22) return false;
  std::uint8_t end[22];  // no archive comment: the record ends the file
  if (!ReadAt(file, static_cast<std::uint64_t>(size.QuadPart) - 22, end, sizeof end)) return false;
  if (U32(end) != 0x06054B50) return false;
  std::vector<std::uint8_t> directory(U32(end + 12));
  if (!ReadAt(file, U32(end + 16), directory.data(), static_cast<DWORD>(directory.size())))
    return false;
  std::size_t at = 0;
  for (std::uint32_t i = 0, n = U16(end + 10); i < n; ++i) {
    const std::uint8_t* r = directory.data() + at;
    // A record is 46 fixed bytes plus name, extra field and comment. One running past the
    // directory, or lacking the signature, fails the whole read.
    if (at + 46 > directory.size() || U32(r) != 0x02014B50) return false;
    std::uint32_t name_length = U16(r + 28);
    entries->push_back({std::string(reinterpret_cast<const char*>(r + 46), name_length),
                        U16(r + 10), U32(r + 16), U32(r + 20), U32(r + 24), U32(r + 42)});
    // With a 12-byte name, a 24-byte extra field and no comment, the next record starts 46 + 12 +
    // 24 = 82 bytes on.
    at += 46 + name_length + U16(r + 30) + U16(r + 32);
  }
  return true;
}

// Succeeds only when the stream reached its end, the output's CRC-32 and length equal the
// directory's values, and the output file closed.
bool UnpackEntry(HANDLE archive, const Entry& entry, const std::string& target) {
  std::uint8_t local[30];
  if (!ReadAt(archive, entry.local_offset, local, sizeof local)) return false;
  // The local header's name and extra lengths may differ from the directory's, so they are read
  // here. At offset 1000 with a 12-byte name and no extra field, the data starts at 1000 + 30 + 12
  // = 1042.
  std::uint64_t data = entry.local_offset + 30ull + U16(local + 26) + U16(local + 28);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(data);
  if (!SetFilePointerEx(archive, at, nullptr, FILE_BEGIN)) return false;
  File out(CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.Valid()) return false;

  z_stream z = {};
  // A negative window size makes zlib read raw deflate data with no zlib header or trailer, as ZIP
  // stores it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::uint8_t in[kChunk];
  std::uint8_t buffer[kChunk];
  std::uint32_t left = entry.packed;
  std::uint32_t crc = 0;
  bool ok = true;
  int status = Z_OK;
  while (ok && status != Z_STREAM_END) {
    // Refills only once zlib has used all input. A short read leaves the loop unfinished, and the
    // final check turns that into failure.
    if (z.avail_in == 0 && left > 0) {
      DWORD want = left < kChunk ? left : kChunk;
      DWORD got = 0;
      if (!ReadFile(archive, in, want, &got, nullptr) || got != want) break;
      left -= got;
      z.next_in = in;
      z.avail_in = got;
    }
    z.next_out = buffer;
    z.avail_out = kChunk;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) ok = false;
    DWORD produced = kChunk - z.avail_out;
    crc = crc32(crc, buffer, produced);
    DWORD written = 0;
    if (produced &&
        (!WriteFile(out.Get(), buffer, produced, &written, nullptr) || written != produced)) {
      ok = false;
    }
  }
  inflateEnd(&z);
  return ok && status == Z_STREAM_END && crc == entry.crc && z.total_out == entry.unpacked &&
         out.Close();
}

// Entries are handled in directory order, and a name ending in a slash becomes a folder. A file
// entry not stored with deflate fails the unpack.
bool Unpack(const char* archive_path, const std::string& destination) {
  File archive(CreateFileA(archive_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!archive.Valid()) return false;
  std::vector<Entry> entries;
  if (!ReadDirectory(archive.Get(), &entries)) return false;
  for (const Entry& entry : entries) {
    std::string path = destination + "\\" + entry.name;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    if (!path.empty() && path.back() == '\\') {
      CreateDirectoryA(path.c_str(), nullptr);
    } else if (entry.method != Z_DEFLATED || !UnpackEntry(archive.Get(), entry, path)) {
      return false;
    }
  }
  return true;
}

bool WriteWhole(const std::string& path, const std::vector<char>& bytes) {
  File out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return out.Valid() &&
         WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && out.Close();
}

// Reads the file through stdio in 64 KB chunks. A file that cannot be opened gives an empty
// vector, which main treats as failure.
std::vector<char> LoadWhole(const char* path) {
  std::vector<char> bytes;
  if (FILE* f = std::fopen(path, "rb")) {
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
      bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return bytes;
}

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: unzip_baseline ARCHIVE DESTINATION RESULT_FILE [--write-first]\n");
    return 2;
  }
  std::string destination = argv[2];
  bool write_first = argc > 4 && std::strcmp(argv[4], "--write-first") == 0;
  std::vector<char> payload;
  if (write_first) payload = LoadWhole(argv[1]);
  CreateDirectoryA(destination.c_str(), nullptr);

  // Timing starts after loading the payload and creating the destination, so only writing the copy
  // and unpacking count.
  double start = Now();
  bool ok;
  if (write_first) {
    std::string copy = destination + "\\Varnelsafe.zip";
    ok = !payload.empty() && WriteWhole(copy, payload) && Unpack(copy.c_str(), destination);
  } else {
    ok = Unpack(argv[1], destination);
  }
  double elapsed = Now() - start;

  FILE* result = std::fopen(argv[3], "w");
  if (!result) return 2;
  // Written whether or not unpacking succeeded. The exit code is 0 on success, 1 on failure, and 2
  // for missing arguments or an unopenable result file.
  std::fprintf(result, ok ? "%.1f\n" : "failed\n", elapsed);
  std::fclose(result);
  return ok ? 0 : 1;
}
