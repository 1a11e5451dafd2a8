// The payload byte array, assembled from the suite's archive into the constant segment
// (payload_block.S, generated at build time).
#include "installer/constants.h"

extern "C" const std::uint8_t nx_payload_block[];

namespace installer {

const void* PayloadBlock() {
  return nx_payload_block;
}

}  // namespace installer
