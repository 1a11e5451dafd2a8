// Unit and window properties through the gates, as a program reads and writes them (member -1:
// the whole value), with the runtime's copies released as the program releases them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/live_windows.h"

namespace nxtest {

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window = kMainWindow);
std::string ReadText(std::uint32_t unit, std::int32_t property, std::uint32_t window = kMainWindow);
std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window = kMainWindow);
// A font property's face name (its member 6).
std::string ReadFontFace(std::uint32_t unit, std::int32_t property,
                         std::uint32_t window = kMainWindow);
void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value,
              std::uint32_t window = kMainWindow);
void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window = kMainWindow);
void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window = kMainWindow);

}  // namespace nxtest
