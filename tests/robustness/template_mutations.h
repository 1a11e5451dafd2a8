// Seeded mutations of a window template segment for the robustness run: byte flips, cut
// lengths, swapped records and changed ids, parents, handler offsets, type ids and block
// versions. Mutation i is made from the number i alone, so a failure names its mutation and
// can be made again. Pure format code: no Windows headers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nxtest {

struct TemplateMutation {
  std::vector<std::uint8_t> bytes;
  std::string what;  // how the segment was changed, for the failure message
};

TemplateMutation MutateTemplate(std::span<const std::uint8_t> segment, std::uint32_t index);

}  // namespace nxtest
