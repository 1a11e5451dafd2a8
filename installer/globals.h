// The installer's global variables, live from start-up to the exit procedure.
#pragma once

namespace installer {

// The folder read from "编辑框1" when installing starts; the prefix of every installed path.
extern char* g_installation_folder;
// The top-level windows the enumeration callback collects (an array of record pointers).
extern void* g_window_list;

}  // namespace installer
