// The archive an elevated installer writes and then unpacks, held open from the first byte written
// to its removal. Written by name and opened again by name, it could be swapped in between by
// anyone who may write into the folder, and the swapped file unpacked as genuine; held, nobody
// else can write, rename or delete it, and what is unpacked is exactly what was written and
// checked.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/core/handles.h"

namespace nx {

class HeldArchive {
 public:
  // Writes `size` bytes as a new file at `path` and keeps it open: readable by others, never
  // writable or deletable by them while held. A file already under the name is removed first
  // (a hard link loses only this name); a link there fails the write (kLinkRefused), and what
  // it leads to is never touched. False, with the reason in `error`, when the file cannot be
  // made or written; nothing is held then.
  bool Write(const std::string& path, const std::uint8_t* bytes, std::size_t size, DWORD* error);

  // Reads the whole file back through the held handle and compares its length and CRC-32 with
  // those of the bytes written. ERROR_SUCCESS when they agree, ERROR_CRC when they do not, or
  // the system's reason when the file cannot be read.
  DWORD Verify() const;

  // Removes the file through the held handle and lets it go. False (the reason in `error`) when
  // it could not be removed; it is let go all the same.
  bool Remove(DWORD* error);

  // Lets the file go without removing it.
  void Release();

  bool Held() const { return file_.Valid(); }
  HANDLE Handle() const { return file_.get(); }
  const std::string& Path() const { return path_; }

 private:
  KernelHandle file_;
  std::string path_;
  std::uint64_t length_ = 0;
  std::uint32_t crc32_ = 0;
};

// The archive the program holds now (one at a time).
HeldArchive& TheHeldArchive();

}  // namespace nx
