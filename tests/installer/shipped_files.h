// The files that ship, as the tests of the finished programs find them: the setup program of
// each architecture and the archive it carries (the suite's programs and libraries exist nowhere
// else in a build of the other architecture).
#pragma once

#include <cstddef>
#include <string>

namespace nxtest {

// The setup program this tree built (the copy beside the tests), and the shipping 32-bit one in
// dist/i686/ of the same checkout, which the i686 tree builds. Windows paths; the i686 one may
// not exist (that tree not built).
std::string X86_64SetupProgram();
std::string I686SetupProgram();
// What to do when it is missing, for failure messages.
std::string HowToBuildI686SetupProgram();

// The archive a setup program's bytes carry (the ZIP of its byte-array constant {1, n, bytes}),
// found by its end record and checked against the constant's length word; empty when there is
// none. `at` receives its offset in `program`.
std::string CarriedArchive(const std::string& program, std::size_t* at = nullptr);

}  // namespace nxtest
