/*
 * Wraps the runtime's gate table so that installer procedures can call library commands, read and
 * write window properties, release memory and call declared system functions in short calls. Every
 * wrapper goes through Gate() to reach the runtime's table.
 */
#include "installer/gate_calls.h"

#include "installer/constants.h"
#include "installer/window_ids.h"
#include "runtime/libs/library_table.h"

namespace installer {

nx::CommandFn Command(Library library, std::int32_t index) {
  const nx::LibraryRecord* record = nx::kLibraryTable[library];
  // An index at or past the library's command count yields a null command instead of reading past
  // the record's list.
  return index < record->command_count ? record->commands[index] : nullptr;
}

nx::ArgSlot Call(Library library, std::int32_t index, std::initializer_list<nx::ArgSlot> args) {
  // Arguments are copied into a fixed eight-slot array; slots past the given count stay zeroed.
  nx::ArgSlot slots[8] = {};
  std::int32_t count = 0;
  for (const nx::ArgSlot& a : args) slots[count++] = a;
  nx::CommandFn command = Command(library, index);
  // Core library commands go through their own gate entry, which takes no library position.
  if (library == kCoreLib) return Gate().CallCoreCommand(command, count, slots);
  return Gate().CallLibraryCommand(library, command, count, slots);
}

nx::ArgSlot TextArg(const char* text) {
  return nx::ArgSlot::Text(text ? text : kEmptyText);
}

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property) {
  return static_cast<std::int32_t>(Gate().ReadProperty(kWindow, unit, property, -1));
}

char* ReadText(std::uint32_t unit, std::int32_t property) {
  return reinterpret_cast<char*>(
      static_cast<nx::Word>(Gate().ReadProperty(kWindow, unit, property, -1)));
}

void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value) {
  Gate().WriteProperty(kWindow, unit, property, -1, static_cast<std::uint32_t>(value), 0);
}

void WriteText(std::uint32_t unit, std::int32_t property, const char* text) {
  Gate().WriteProperty(kWindow, unit, property, -1,
                       reinterpret_cast<nx::Word>(text ? text : kEmptyText), 0);
}

void Free(void* block) {
  Gate().MemFree(block);
}

void Assign(char** variable, char* text) {
  // The old text is released before the new one is stored; the header notes that constants are
  // never released, so a constant held here can be replaced the same way.
  Free(*variable);
  *variable = text;
}

nx::Word CallDeclared(std::int32_t number, std::initializer_list<nx::Word> args) {
  nx::Word words[8] = {};
  std::int32_t count = 0;
  for (nx::Word w : args) words[count++] = w;
  return Gate().CallSystemFunction(number, count, words);
}

}  // namespace installer
