/*
 * The out-of-line members of BufferedReader. Read and Skip drain the 4096-byte buffer and refill
 * it from the source as often as the count needs.
 */
#include "runtime/picture/byte_source.h"

namespace nx {

// A source read that returns zero bytes ends the data and reports false.
bool BufferedReader::Refill() {
  next_ = 0;
  end_ = source_.Read(buffer_, sizeof buffer_);
  return end_ != 0;
}

// On failure, some bytes may already have been copied to out.
bool BufferedReader::Read(std::uint8_t* out, std::size_t count) {
  while (count != 0) {
    if (next_ == end_ && !Refill()) return false;
    std::size_t n = end_ - next_;
    if (n > count) n = count;
    std::memcpy(out, buffer_ + next_, n);
    next_ += n;
    out += n;
    count -= n;
  }
  return true;
}

bool BufferedReader::Skip(std::size_t count) {
  while (count != 0) {
    if (next_ == end_ && !Refill()) return false;
    std::size_t n = end_ - next_;
    if (n > count) n = count;
    next_ += n;
    count -= n;
  }
  return true;
}

}  // namespace nx
