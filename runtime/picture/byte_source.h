// Where decoders read from: a byte array in memory or (on Windows) an open file. The decoders
// see only this interface, so the same code serves DecodePicture and DecodePictureFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nx {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Copies up to `count` bytes to `out` and returns how many were copied; fewer only at the
  // end of the data or on a read error.
  virtual std::size_t Read(void* out, std::size_t count) = 0;
  // Moves to an absolute position; false (position unchanged) when it lies past the end.
  virtual bool Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual std::uint64_t Size() const = 0;
  // The whole data when it already lies in memory, else null.
  virtual const std::uint8_t* Contiguous() const { return nullptr; }

  std::uint64_t Remaining() const {
    const std::uint64_t size = Size(), position = Position();
    return position < size ? size - position : 0;
  }
  bool ReadExact(void* out, std::size_t count) { return Read(out, count) == count; }
  bool Skip(std::uint64_t count) { return count <= Remaining() && Seek(Position() + count); }
};

// A byte array in memory; the bytes must outlive the source.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  std::size_t Read(void* out, std::size_t count) override {
    const std::size_t n = count < size_ - position_ ? count : size_ - position_;
    if (n != 0) std::memcpy(out, data_ + position_, n);
    position_ += n;
    return n;
  }
  bool Seek(std::uint64_t position) override {
    if (position > size_) return false;
    position_ = static_cast<std::size_t>(position);
    return true;
  }
  std::uint64_t Position() const override { return position_; }
  std::uint64_t Size() const override { return size_; }
  const std::uint8_t* Contiguous() const override { return data_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Byte-at-a-time reading through a 4096-byte buffer, for run-length and palette rows.
class BufferedReader {
 public:
  explicit BufferedReader(ByteSource& source) : source_(source) {}
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;

  bool Next(std::uint8_t& byte) {
    if (next_ == end_ && !Refill()) return false;
    byte = buffer_[next_++];
    return true;
  }
  bool Read(std::uint8_t* out, std::size_t count);
  bool Skip(std::size_t count);

 private:
  bool Refill();

  ByteSource& source_;
  std::uint8_t buffer_[4096];
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

inline std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

}  // namespace nx
