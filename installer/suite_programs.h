// The suite's programs: the running ones ended before their files are replaced, the main program
// started once the suite is installed.
#pragma once

namespace installer {

// Ends every running instance of each of the suite's programs in the installation folder
// (g_installation_folder): the main program, the file checker and the uninstaller under
// "Varnelweis\", compared by full path; a program of the same name anywhere else keeps running.
// Waits for them (bounded), logging how many are still running. A program that outlives the
// wait keeps its files locked; the unpacking then fails at that file and names it.
void EndRunningSuite();

// Starts the installed main program ("Varnelweis\VarnelAnq.exe" in `folder`, a folder as
// FolderForJoining gives it) through the shell and logs the start. When it cannot be started,
// the log records the program and the system's reason and the user is told the same in a
// message box (the install itself stands: its files and uninstall entry stay); returns once the
// box is closed. True when the program was started.
bool StartInstalledSuite(const char* folder);

}  // namespace installer
