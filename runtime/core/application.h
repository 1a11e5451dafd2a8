// The runtime's one application object: process start, the runtime's initialisation,
// the exit list and the shutdown sequence. All of its state belongs to the main thread;
// the only cross-thread path is EndProgram, forwarded to the main thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/declared_functions.h"
#include "runtime/core/program_header.h"
#include "runtime/core/types.h"
#include "runtime/core/window_system.h"

namespace nx {

// Private message to the hidden owner window: wParam = exit code; ends the program on the
// main thread.
inline constexpr UINT kMsgEndProgram = 0x83E7;

using ExitProcedure = void(NX_STDCALL*)();
using ErrorHandler = std::int32_t(NX_STDCALL*)(std::int32_t code, const char* message);

class Application {
 public:
  static Application& Get();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Process start: records the program, calls its start procedure and, when that returns 0,
  // runs the shutdown sequence with exit code 0. Returns the process exit code.
  int Run(const ProgramHeader& header, StartProcedure start, WindowSystem* windows);

  // Makes `header` the running program without calling its start procedure (Run does this
  // first; tests that drive the runtime in-process call it themselves).
  void Attach(const ProgramHeader& header, WindowSystem* windows);

  // Helper 6: the start-up steps, in order.
  void Initialize();

  // The shutdown sequence. Does not return when called from another thread.
  void Shutdown(std::int32_t exit_code);
  // Shutdown, then the end of the process.
  [[noreturn]] void EndProgram(std::int32_t exit_code);

  void RegisterExitProcedure(ExitProcedure proc);
  void ClearExitList() { exit_list_.clear(); }

  // Busy counter: while above 0 no event is delivered.
  void EnterBusy() { ++busy_; }
  void LeaveBusy() {
    std::int32_t n = busy_.load();
    while (n > 0 && !busy_.compare_exchange_weak(n, n - 1)) {
    }
  }
  bool Busy() const { return busy_ > 0; }
  std::int32_t BusyCount() const { return busy_; }

  const ProgramHeader& Header() const { return *header_; }
  WindowSystem& Windows() { return *windows_; }
  DeclaredFunctions& Declared() { return declared_; }
  HWND HiddenOwner() const { return hidden_owner_; }
  HANDLE Heap() const { return heap_; }
  std::uint32_t RunMode() const { return run_mode_; }

  const std::string& ProgramFolder() const { return program_folder_; }  // no trailing '\'
  const std::string& ProgramFileName() const { return program_file_; }
  const std::string& ExecutableFolder() const { return exe_folder_; }  // with trailing '\'

  // Constant segment bounds; empty before initialisation and after shutdown.
  const std::uint8_t* ConstantsBegin() const { return const_begin_; }
  const std::uint8_t* ConstantsEnd() const { return const_end_; }
  bool InConstants(const void* p) const {
    auto b = static_cast<const std::uint8_t*>(p);
    return const_begin_ && b >= const_begin_ && b < const_end_;
  }

  // Error handler hook of the run-time error report.
  ErrorHandler error_handler = nullptr;
  bool error_handler_running = false;

  // The current event source (window id 0: no event procedure runs).
  std::uint32_t event_window = 0;
  std::uint32_t event_unit = 0;

  // Message loop state.
  bool main_loop_entered = false;
  std::uint32_t modal_window_id = 0;

 private:
  Application() = default;

  void SplitExecutablePath();
  void CreateHiddenOwner();
  void NotifyLibrariesStart();

  const ProgramHeader* header_ = nullptr;
  WindowSystem* windows_ = nullptr;
  HANDLE heap_ = nullptr;
  std::uint32_t run_mode_ = 0;
  std::uint32_t reserved_ = 0;
  bool ole_initialized_ = false;
  std::string program_folder_;
  std::string program_file_;
  std::string exe_folder_;
  DWORD main_thread_id_ = 0;
  const std::uint8_t* const_begin_ = nullptr;
  const std::uint8_t* const_end_ = nullptr;
  DeclaredFunctions declared_;
  std::vector<const LibraryRecord*> libraries_;
  std::vector<Word> library_words_;
  std::vector<ExitProcedure> exit_list_;
  std::atomic<std::int32_t> busy_{0};
  bool exiting_ = false;
  HWND hidden_owner_ = nullptr;
};

}  // namespace nx
