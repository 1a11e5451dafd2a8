// How much a ZIP archive unpacks to, as its central directory declares it: the size the list
// of installed programs shows for the suite, known before anything is unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace installer {

// The sum of the uncompressed sizes of every entry in the archive's central directory; none
// when the archive has no readable end record or its directory does not lie within it, or
// when an entry's size is kept in a 64-bit extension (the suite's archive needs none).
std::optional<std::uint64_t> UnpackedBytes(const std::uint8_t* archive, std::size_t length);

// Bytes as whole kilobytes, rounded up (what Windows shows as a program's size).
std::uint32_t KilobytesRoundedUp(std::uint64_t bytes);

}  // namespace installer
