// minizip's file access over CreateFileA, read through a window of the file held in memory.
//
// minizip reads an archive's headers field by field (a byte, a word or a dword a call) and seeks
// back and forth between the central directory and each entry's local header; unbuffered, every
// one of those is a system call, thousands per archive. Here small reads are served from a
// 64 KB window read ahead in one call, seeks only move a position, and large reads (the packed
// data, taken 16 KB at a time) go straight to the file.
#pragma once

#include <minizip/ioapi.h>

namespace nx {

// The functions minizip opens, reads, seeks and closes the archive with: read only, shared with
// other readers, an existing file.
zlib_filefunc64_def ArchiveFileFunctions();

}  // namespace nx
