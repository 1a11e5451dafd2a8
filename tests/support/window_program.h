// The header of an in-process program with windows: its template segment and the table of
// event entry stubs generated with it. Include only in test programs that link a generated
// template (its entries file defines the stub table).
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "tests/support/in_process_program.h"

extern "C" const char nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");

namespace nxtest {

// A finished program's header with windows from `templates` and the libraries given.
inline nx::ProgramHeader WindowProgramHeader(const void* templates, std::uint32_t length,
                                             std::int32_t library_count,
                                             const nx::LibraryRecord* const* libraries,
                                             std::uint32_t id_seed = 111968) {
  nx::ProgramHeader header = FinishedProgramHeader(id_seed);
  header.code_base = reinterpret_cast<nx::Word>(nx_event_entries);
  header.event_entry_count = nx_event_entry_count;
  header.templates = templates;
  header.templates_length = length;
  header.library_count = library_count;
  header.libraries = libraries;
  return header;
}

}  // namespace nxtest
