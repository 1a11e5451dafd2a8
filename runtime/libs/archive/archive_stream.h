// minizip's file access over CreateFileW, read through a window of the file held in memory.
//
// minizip reads an archive's headers field by field (a byte, a word or a dword a call) and seeks
// back and forth between the central directory and each entry's local header; unbuffered, every
// one of those is a system call, thousands per archive. Here small reads are served from a
// 64 KB window read ahead in one call, seeks only move a position, and large reads (the packed
// data, taken 16 KB at a time) go straight to the file, which is repositioned only when a read
// does not continue the last one.
#pragma once

#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>

namespace nx {

class ArchiveStream;

// Where minizip's opening call takes the archive from, and where it leaves the stream it opened.
struct ArchiveSource {
  // A file the caller holds open (and goes on holding): the archive is read through a duplicate
  // of this handle, so it is the very file the caller wrote and checked, whatever its name now
  // leads to. Null: the archive is opened by the name minizip is given.
  void* held_file = nullptr;
  // Receives the stream minizip opens (minizip keeps owning it: it lives until unzClose).
  ArchiveStream* opened = nullptr;
};

// The functions minizip opens, reads, seeks and closes the archive with: read only, shared with
// other readers, an existing file (or the held one). When `source` is given, it need only live
// until the opening call returns.
zlib_filefunc64_def ArchiveFileFunctions(ArchiveSource* source = nullptr);

// Reads `size` bytes at `offset` of the archive straight from the file, leaving minizip's
// position alone: the packed data of an entry, past minizip's raw reading, which copies them a
// byte at a time and takes a checksum of them nobody compares. Returns the count read, short
// at the end of the file or on a failure.
std::size_t ReadArchiveAt(ArchiveStream& stream, std::uint64_t offset, std::uint8_t* out,
                          std::size_t size);

}  // namespace nx
