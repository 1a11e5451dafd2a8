// Turns the packed bytes of one archive entry back into its data and checks them against what
// the archive declares: the length as well as the checksum. An entry whose data end early or
// run on past the declared length is as damaged as one whose checksum differs, and a reader
// that stops at the declared length (or at the end of a short stream) would accept either.
// Pure format code: no system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace nx {

class EntryDecoder {
 public:
  // Receives each piece of unpacked data; false stops the decoding (a failed write).
  using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  enum class Status {
    kOk,           // everything so far is consistent
    kUnsupported,  // a packing method other than stored (0) or deflated (8)
    kDamaged,      // the stream is broken, too long, too short or its checksum differs
    kSinkFailed,   // the sink refused a piece
  };

  // For an entry packed with `method` whose unpacked data are declared as `declared_size`
  // bytes with checksum `declared_crc`.
  EntryDecoder(int method, std::uint64_t declared_size, std::uint32_t declared_crc, Sink sink);
  ~EntryDecoder();
  EntryDecoder(const EntryDecoder&) = delete;
  EntryDecoder& operator=(const EntryDecoder&) = delete;

  // Takes the next packed bytes. Stops at the first fault and keeps answering it.
  Status Feed(const std::uint8_t* packed, std::size_t size);
  // After the last packed byte: kOk only when a deflated stream came to its end and the data
  // have exactly the declared length and checksum.
  Status Finish();


 private:
  Status Emit(const std::uint8_t* data, std::size_t size);

  struct Inflater;
  int method_;
  std::uint64_t declared_size_;
  std::uint32_t declared_crc_;
  Sink sink_;
  std::unique_ptr<Inflater> inflater_;  // deflated entries only
  bool stream_ended_ = false;
  std::uint64_t produced_ = 0;
  std::uint32_t crc_ = 0;
  Status status_ = Status::kOk;
};

}  // namespace nx
