// Operating-system functions a program declares by DLL name and exported name. Each is
// resolved on its first call and cached; the modules are freed at shutdown.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/types.h"

namespace nx {

class DeclaredFunctions {
 public:
  // Sizes the table from the program header's parallel name arrays.
  void Load(std::int32_t count, const char* const* dlls, const char* const* names);
  // The entry address of declared function `number`. Never null: a function that cannot be
  // found is reported as a run-time error, which ends the program.
  Word Resolve(std::int32_t number);
  // Frees every module a resolved function came from and empties the table.
  void Release();

  std::int32_t Count() const { return static_cast<std::int32_t>(names_.size()); }
  HMODULE ModuleOf(std::int32_t number) const { return modules_.at(number).get(); }

  // Where DLLs named without a drive are looked for before the program folder; empty: none.
  // Neither place is looked in for a DLL the system folder has: that one comes from there.
  std::string extra_dll_folder;

 private:
  HMODULE LoadByName(const std::string& dll);
  static FARPROC Lookup(HMODULE module, const std::string& name);

  std::vector<std::string> dlls_;
  std::vector<std::string> names_;
  std::vector<Word> addresses_;
  std::vector<LibraryModule> modules_;  // the library each resolved function came from
};

// Calls a declared function as a callee-cleans call with `count` words and checks the stack
// position afterwards; a difference is run-time error 6.
Word CallDeclaredFunction(Word entry, std::int32_t count, const Word* args);

}  // namespace nx
