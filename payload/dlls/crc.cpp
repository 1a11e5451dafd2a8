// VarnelCrc.dll: CRC-32 with the polynomial ZIP archives use, so a file's checksum can be
// compared with the one its archive lists.
#include "payload/varnel_api.h"

namespace {

uint32_t g_table[256];
bool g_ready = false;

void BuildTable() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    g_table[n] = c;
  }
  g_ready = true;
}

}  // namespace

VARNEL_API uint32_t VarnelCrc32(uint32_t crc, const uint8_t* data, size_t size) {
  if (!g_ready) BuildTable();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = g_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}
