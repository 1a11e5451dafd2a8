#include "runtime/libs/archive/entry_decoder.h"

#include <zlib.h>

namespace nx {

struct EntryDecoder::Inflater {
  z_stream stream = {};
  bool ready = false;
  Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }  // raw deflate, as in ZIP
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

EntryDecoder::EntryDecoder(int method, std::uint64_t declared_size, std::uint32_t declared_crc,
                           Sink sink)
    : method_(method),
      declared_size_(declared_size),
      declared_crc_(declared_crc),
      sink_(std::move(sink)) {
  if (method_ == 8) {
    inflater_ = std::make_unique<Inflater>();
    if (!inflater_->ready) status_ = Status::kDamaged;
  } else if (method_ != 0) {
    status_ = Status::kUnsupported;
  }
}

EntryDecoder::~EntryDecoder() = default;

EntryDecoder::Status EntryDecoder::Emit(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return Status::kOk;
  // More data than declared is refused before it is written: the file never grows past the
  // length the archive promised.
  if (size > declared_size_ - produced_) return status_ = Status::kDamaged;
  produced_ += size;
  crc_ = static_cast<std::uint32_t>(crc32(crc_, data, static_cast<uInt>(size)));
  if (!sink_(data, size)) return status_ = Status::kSinkFailed;
  return Status::kOk;
}

EntryDecoder::Status EntryDecoder::Feed(const std::uint8_t* packed, std::size_t size) {
  if (status_ != Status::kOk) return status_;
  if (method_ == 0) return Emit(packed, size);

  // Bytes after the end of the deflated stream belong to no data; they are ignored, as every
  // unpacker ignores them.
  if (stream_ended_) return status_;
  z_stream& z = inflater_->stream;
  z.next_in = const_cast<Bytef*>(packed);
  z.avail_in = static_cast<uInt>(size);
  std::uint8_t out[16384];
  // Until the input is used up and inflate has nothing more to give for it.
  do {
    z.next_out = out;
    z.avail_out = sizeof out;
    int r = inflate(&z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) {
      stream_ended_ = true;
    } else if (r != Z_OK && r != Z_BUF_ERROR) {
      return status_ = Status::kDamaged;
    }
    if (Emit(out, sizeof out - z.avail_out) != Status::kOk) return status_;
  } while (!stream_ended_ && (z.avail_in > 0 || z.avail_out == 0));
  return status_;
}

EntryDecoder::Status EntryDecoder::Finish() {
  if (status_ != Status::kOk) return status_;
  if (method_ == 8 && !stream_ended_) return status_ = Status::kDamaged;  // the stream was cut
  if (produced_ != declared_size_ || crc_ != declared_crc_) return status_ = Status::kDamaged;
  return status_;
}

}  // namespace nx
