// VarnelHex.dll: digests shown as hexadecimal text.
#include "payload/varnel_api.h"

// Writes two lowercase digits per byte, high nibble first, then a terminator; out needs 2 × size +
// 1 chars.
VARNEL_API void VarnelToHex(const uint8_t* data, size_t size, char* out) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0xF];
  }
  out[2 * size] = 0;
}
