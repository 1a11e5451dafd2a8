// The thirteen gates: the only way a program's procedures reach the runtime.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

struct GateTable {
  // 0: shows the run-time error box for codes 1 to 11 and ends the program.
  void (*RaiseRuntimeError)(std::int32_t code);
  // 1: calls declared function `number` with `count` words; checks the stack (error 6).
  Word (*CallSystemFunction)(std::int32_t number, std::int32_t count, const Word* args);
  // 2: calls a command of library `library` (0-based position in the library table).
  ArgSlot (*CallLibraryCommand)(std::int32_t library, CommandFn command, std::int32_t count,
                                ArgSlot* args);
  // 3: calls a command of the core library.
  ArgSlot (*CallCoreCommand)(CommandFn command, std::int32_t count, ArgSlot* args);
  // 4: one property of one unit; texts and byte arrays come back as new blocks.
  std::uint64_t (*ReadProperty)(std::uint32_t window_id, std::uint32_t unit_id,
                                std::int32_t property, std::int32_t member);
  // 5
  void (*WriteProperty)(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                        std::int32_t member, Word low, std::uint32_t high);
  // 6, 7, 8: the memory manager.
  void* (*MemAlloc)(std::int32_t size);
  void* (*MemRealloc)(void* block, std::int32_t size);
  void (*MemFree)(void* block);
  // 9: the shutdown sequence, then the end of the process.
  void (*EndProgram)(std::int32_t exit_code);
  // 10: returns when the main loop has ended (at once when no window exists).
  void (*RunMessageLoop)();
  // 11: creates and shows a window; failure is the run-time error "载入启动窗口失败".
  void (*LoadStartupWindow)(std::uint32_t window_id);
  // 12: helper `number` with its own arguments (unused ones 0).
  std::uint64_t (*CallHelper)(std::int32_t number, Word a, Word b, Word c, Word d, Word e, Word f);
};

const GateTable& Gates();

// Helper numbers of CallHelper.
enum HelperNumber : std::int32_t {
  kHelperFindFile = 0,
  kHelperCloseFind = 1,
  kHelperMakeArrayWritable = 2,
  kHelperRegisterExit = 3,
  kHelperReadObjectProperty = 4,
  kHelperWriteObjectProperty = 5,
  kHelperInitialize = 6,
};

}  // namespace nx
