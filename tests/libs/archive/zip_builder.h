// Small ZIP archives made by the tests themselves: each entry's name, data, method, attributes,
// DOS time and extra fields are chosen per case, including faults a real archiver never makes
// (a wrong checksum, names that climb out of the destination).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nxtest {

struct ZipEntrySpec {
  std::string name;
  std::string data;
  bool deflate = true;
  std::uint32_t external_attributes = 0x20;                    // a file made on Windows
  std::uint16_t dos_date = (44 << 9) | (3 << 5) | 15;          // 2024-03-15
  std::uint16_t dos_time = (10 << 11) | (20 << 5) | (30 / 2);  // 10:20:30
  std::string local_extra;    // bytes of the local header's extra field
  std::string central_extra;  // bytes of the central directory's extra field
  bool wrong_crc = false;     // store a checksum that does not match the data
  // Lengths that disagree with the data, as a damaged or forged archive has them:
  std::int64_t declared_size = -1;  // the unpacked size the headers state (-1: the data's)
  std::int64_t packed_keep = -1;    // packed bytes kept, the rest cut off (-1: all)
  std::int64_t crc_over = -1;       // the checksum covers the data's first n bytes (-1: all)
  bool unfinished = false;  // the deflated stream stops at a flush point, without a last block
};

class ZipBuilder {
 public:
  ZipBuilder& File(const std::string& name, const std::string& data) {
    entries_.push_back({name, data});
    return *this;
  }
  ZipBuilder& Folder(const std::string& name) {
    ZipEntrySpec e;
    e.name = name;
    e.deflate = false;
    e.external_attributes = 0x10;
    entries_.push_back(e);
    return *this;
  }
  ZipBuilder& Entry(const ZipEntrySpec& spec) {
    entries_.push_back(spec);
    return *this;
  }
  // The whole archive: local headers with data, the central directory, its end record.
  std::string Build() const;

 private:
  std::vector<ZipEntrySpec> entries_;
};

// An "UT" extra block: the flag byte, then the given Unix times in flag order.
std::string UnixTimeBlock(std::uint8_t flags, const std::vector<std::int32_t>& times);
// `size` bytes that do not repeat (they barely shrink when deflated).
std::string NoisyBytes(std::size_t size);
// Any extra block: 2-byte tag, 2-byte size, data.
std::string ExtraBlock(std::uint16_t tag, const std::string& data);

}  // namespace nxtest
