// What the install log file holds: the account as UTF-8 with a byte-order mark, so that it reads
// the same in any editor on any system, whatever the ANSI code page of the one that wrote it.
// The account itself is kept as the program's texts (GB18030) until it is saved.
// Pure text work: no Windows here.
#pragma once

#include <string>
#include <string_view>

namespace installer {

// UTF-16 as UTF-8. A surrogate without its partner becomes U+FFFD: a file of valid UTF-8 either
// way.
std::string Utf8FromUtf16(std::u16string_view text);

// The bytes of the log file for the account `account` (GB18030, lines ended by CR LF): EF BB BF,
// then the account in UTF-8.
std::string LogFileBytes(std::string_view account);

}  // namespace installer
