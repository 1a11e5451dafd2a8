/*
 * Serializes the ZipEntrySpec list into one archive string, plus helpers for extra fields and test
 * data. For each entry, Build writes a local header followed by the name, the local extra field
 * and the packed data. It also writes a matching central-directory record that stores the offset
 * of that local header. The end record then follows the central directory. Every field is written
 * little-endian through Put16 and Put32.
 */
#include "tests/libs/archive/zip_builder.h"

#include <zlib.h>

namespace nxtest {
namespace {

// Only the low 16 bits are kept, so 0x12345 writes the bytes 45 23.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Window bits of -15 give raw deflate with no zlib header, as method 8 needs. The buffer is
// deflateBound plus slack, so one call takes all the input. Z_SYNC_FLUSH ends on a byte boundary
// without a final block. total_out trims the buffer to what was written.
std::string RawDeflate(const std::string& data, bool finish) {
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string ZipBuilder::Build() const {
  std::string body;
  std::string central;
  for (const ZipEntrySpec& e : entries_) {
    std::string packed = e.deflate ? RawDeflate(e.data, !e.unfinished) : e.data;
    // Truncation happens after compression, so both headers state the size of the cut data.
    if (e.packed_keep >= 0) packed.resize(static_cast<std::size_t>(e.packed_keep));
    std::size_t crc_length = e.crc_over >= 0 ? static_cast<std::size_t>(e.crc_over) : e.data.size();
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(crc_length)));
    auto declared = static_cast<std::uint32_t>(
        e.declared_size >= 0 ? e.declared_size : static_cast<std::int64_t>(e.data.size()));
    // The bits are flipped after the real CRC is computed, so the stored value never matches.
    if (e.wrong_crc) crc ^= 0x5A5A5A5A;
    std::uint16_t method = e.deflate ? 8 : 0;
    // The central record uses this offset to point back at the local header about to be written.
    auto offset = static_cast<std::uint32_t>(body.size());

    Put32(body, 0x04034B50);
    Put16(body, 20);
    Put16(body, 0);
    Put16(body, method);
    Put16(body, e.dos_time);
    Put16(body, e.dos_date);
    Put32(body, crc);
    Put32(body, static_cast<std::uint32_t>(packed.size()));
    Put32(body, declared);
    Put16(body, static_cast<std::uint32_t>(e.name.size()));
    Put16(body, static_cast<std::uint32_t>(e.local_extra.size()));
    body += e.name + e.local_extra + packed;

    Put32(central, 0x02014B50);
    Put16(central, 63);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, method);
    Put16(central, e.dos_time);
    Put16(central, e.dos_date);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(packed.size()));
    Put32(central, declared);
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    Put16(central, static_cast<std::uint32_t>(e.central_extra.size()));
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, e.external_attributes);
    Put32(central, offset);
    central += e.name + e.central_extra;
  }
  std::string end;
  // The central-directory offset equals body.size() because the central directory directly follows
  // all the local entries.
  Put32(end, 0x06054B50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, static_cast<std::uint32_t>(entries_.size()));
  Put16(end, static_cast<std::uint32_t>(entries_.size()));
  Put32(end, static_cast<std::uint32_t>(central.size()));
  Put32(end, static_cast<std::uint32_t>(body.size()));
  Put16(end, 0);
  return body + central + end;
}

std::string NoisyBytes(std::size_t size) {
  std::string out(size, '\0');
  // Xorshift from a fixed nonzero seed gives the same bytes on every call.
  std::uint32_t x = 0x9E3779B9;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return out;
}

std::string ExtraBlock(std::uint16_t tag, const std::string& data) {
  std::string out;
  Put16(out, tag);
  Put16(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

std::string UnixTimeBlock(std::uint8_t flags, const std::vector<std::int32_t>& times) {
  std::string data(1, static_cast<char>(flags));
  // Each time takes four bytes, so three times make a 13-byte block payload.
  for (std::int32_t t : times) Put32(data, static_cast<std::uint32_t>(t));
  return ExtraBlock(0x5455, data);
}

}  // namespace nxtest
