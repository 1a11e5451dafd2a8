// A ByteSource over a file opened read-only, with writers locked out while it is read.
#pragma once

#include <windows.h>

#include "runtime/core/handles.h"
#include "runtime/picture/byte_source.h"

namespace nx {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const char* path);
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool IsOpen() const { return file_.Valid(); }

  std::size_t Read(void* out, std::size_t count) override;
  bool Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  std::uint64_t Size() const override { return size_; }

 private:
  KernelHandle file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace nx
