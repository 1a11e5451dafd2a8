// Only one copy of the installer runs: a named kernel event marks a running copy. Also the
// window enumeration that finds the installer's own visible window, and the quit question.
//
// These are the program's own subroutines: callee-cleans calls of one word per parameter, a
// by-reference parameter being the address of the caller's variable, and every optional
// parameter followed by a word that is 1 when the caller gave it.
#pragma once

#include "installer/top_windows.h"
#include "runtime/core/types.h"

namespace installer {

// True when another copy holds the marker event `event_name`; otherwise this copy has created
// it and holds it for the rest of its life.
bool AnotherCopyHoldsMarker(const char* event_name);

// Returns only when no other copy runs; otherwise shows the notice (when asked) and ends the
// program: exit code 0, or 3 when the program was given a command line (run_arguments.h).
void NX_STDCALL GuardSingleInstance(char** event_name, nx::Word event_name_given,
                                    nx::Word show_notice, nx::Word show_notice_given, char** notice,
                                    nx::Word notice_given, nx::Word style, nx::Word style_given);

// A message box owned by the process's first visible top-level window; the button code - 1.
std::int32_t NX_STDCALL ShowNotice(char** message, nx::Word message_given, nx::Word style,
                                   nx::Word style_given, char** caption, nx::Word caption_given,
                                   nx::Word owner, nx::Word owner_given);

// The first visible top-level window of the process whose title and class contain the given
// texts (ignoring case), or 0.
nx::Word NX_STDCALL FindProcessWindow(nx::Word process_id, char** title, nx::Word title_given,
                                      char** class_name, nx::Word class_name_given);

// Fills the caller's list with the top-level windows; returns their number.
std::int32_t NX_STDCALL EnumerateTopWindows(void** list);

}  // namespace installer
