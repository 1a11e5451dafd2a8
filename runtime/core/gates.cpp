/*
 * Builds the single table of function pointers through which a program's procedures reach the
 * runtime, and hands it out through Gates(). Most entries are thin wrappers that fetch the
 * Application singleton and pass their arguments on to its declared-function, window or shutdown
 * services. The memory entries and CallHelper go into the table directly. kGates is filled by
 * position, so its entries must stay in the same order as GateTable's fields.
 */
#include "runtime/core/gates.h"

#include "runtime/core/application.h"
#include "runtime/core/declared_functions.h"
#include "runtime/core/helpers.h"
#include "runtime/core/memory.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/runtime_error.h"

namespace nx {
namespace {

void GateRaiseRuntimeError(std::int32_t code) {
  RaiseRuntimeError(code);
}

Word GateCallSystemFunction(std::int32_t number, std::int32_t count, const Word* args) {
  // Binding a function on its first call loads modules, which overwrites the thread's last
  // error; a program that declares GetLastError must still see what its previous call left.
  DWORD last_error = GetLastError();
  Word entry = Application::Get().Declared().Resolve(number);
  SetLastError(last_error);
  return CallDeclaredFunction(entry, count, args);
}

ArgSlot GateCallCoreCommand(CommandFn command, std::int32_t count, ArgSlot* args) {
  // The result starts zeroed, so a command that sets none of its fields returns all zeros.
  ArgSlot result = {0, 0, 0};
  command(&result, count, args);
  return result;
}

// The library position only names the owner; the implementation is all the gate needs.
ArgSlot GateCallLibraryCommand(std::int32_t /*library*/, CommandFn command, std::int32_t count,
                               ArgSlot* args) {
  return GateCallCoreCommand(command, count, args);
}

std::uint64_t GateReadProperty(std::uint32_t window_id, std::uint32_t unit_id,
                               std::int32_t property, std::int32_t member) {
  return Application::Get().Windows().ReadProperty(window_id, unit_id, property, member);
}

void GateWriteProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                       std::int32_t member, Word low, std::uint32_t high) {
  Application::Get().Windows().WriteProperty(window_id, unit_id, property, member, low, high);
}

void GateEndProgram(std::int32_t exit_code) {
  Application::Get().EndProgram(exit_code);
}

void GateRunMessageLoop() {
  Application& app = Application::Get();
  // The flag is set before the window check, so it records that the main loop was reached even
  // when no window exists and the call returns at once.
  app.main_loop_entered = true;
  if (app.Windows().AnyWindowAlive()) RunLoop(LoopMode::kMain);
}

void GateLoadStartupWindow(std::uint32_t window_id) {
  if (!Application::Get().Windows().LoadWindow(window_id, nullptr, 0)) {
    ReportRuntimeError(kMsgStartupWindow, 0);
  }
}

constexpr GateTable kGates = {
    &GateRaiseRuntimeError,
    &GateCallSystemFunction,
    &GateCallLibraryCommand,
    &GateCallCoreCommand,
    &GateReadProperty,
    &GateWriteProperty,
    &MemAlloc,
    &MemRealloc,
    &MemFree,
    &GateEndProgram,
    &GateRunMessageLoop,
    &GateLoadStartupWindow,
    &CallHelper,
};

}  // namespace

const GateTable& Gates() {
  // kGates is a namespace-scope constant, so the reference stays valid for the whole process.
  return kGates;
}

}  // namespace nx
