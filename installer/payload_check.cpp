/*
 * Checks the carried payload against the digest made at build time, first by its header and then
 * by CRC-32.
 */
#include "installer/payload_check.h"

#include <zlib.h>

#include <cstring>

#include "installer/constants.h"

namespace installer {

NX_CONST extern const char kDamagedPayload[] =
    "安装程序文件已损坏（安装数据校验失败），无法安装。请重新下载安装程序后再试。";

bool PayloadMatches(const void* block, PayloadDigest expected) {
  if (!block) return false;
  std::int32_t header[2];
  std::memcpy(header, block, sizeof header);
  // The header must hold 1 and the expected length before crc32 runs over that many bytes after
  // the 8-byte header.
  if (header[0] != 1 || static_cast<std::uint32_t>(header[1]) != expected.length) return false;
  const auto* bytes = static_cast<const Bytef*>(block) + sizeof header;
  return static_cast<std::uint32_t>(crc32(0, bytes, expected.length)) == expected.crc32;
}

bool PayloadIntact() {
  return PayloadMatches(PayloadBlock(), ExpectedPayloadDigest());
}

}  // namespace installer
