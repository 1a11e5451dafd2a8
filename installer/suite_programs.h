// The suite's running programs, ended before their files are replaced.
#pragma once

namespace installer {

// Ends every running instance of each of the suite's programs and waits for them (bounded),
// logging how many are still running. A program that outlives the wait keeps its files
// locked; the unpacking then fails at that file and names it.
void EndRunningSuite();

}  // namespace installer
