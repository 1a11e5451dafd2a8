#include "runtime/core/application.h"

#include <ole2.h>

#include <algorithm>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/service.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/wnd.h"

namespace nx {
namespace {

constexpr wchar_t kHiddenOwnerClass[] = L"_EL_HideOwner";

LRESULT CALLBACK HiddenOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kMsgEndProgram) {
    // A request to end that another thread forwarded to the main thread.
    Application::Get().EndProgram(static_cast<std::int32_t>(wp));
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Application& Application::Get() {
  static Application app;
  return app;
}

void Application::Attach(const ProgramHeader& header, WindowSystem* windows) {
  header_ = &header;
  windows_ = windows ? windows : &NoWindows();
}

int Application::Run(const ProgramHeader& header, StartProcedure start, WindowSystem* windows) {
  Attach(header, windows);
  // Instance initialisation: the executable's folder, then the program's start procedure.
  SplitExecutablePath();
  std::int32_t result = start();
  if (result != 0) {
    // A start procedure that returns non-zero leaves the running to the message loop.
    main_loop_entered = true;
    RunLoop(LoopMode::kMain);
  }
  Shutdown(0);
  return 0;
}

void Application::SplitExecutablePath() {
  wchar_t path[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::string full = Narrow(path);
  // Split at the last backslash; a byte of a Chinese character is never a separator.
  const std::size_t split = FindLastSeparator(full, '\\');
  if (split == std::string::npos) {
    program_folder_.clear();
    program_file_ = full;
    exe_folder_.clear();
  } else {
    program_folder_ = full.substr(0, split);
    program_file_ = full.substr(split + 1);
    exe_folder_ = full.substr(0, split + 1);
  }
}

void Application::CreateHiddenOwner() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = HiddenOwnerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = SystemCursor(IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kHiddenOwnerClass;
  RegisterClassExW(&wc);
  hidden_owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, kHiddenOwnerClass, L"", 0, 0, 0, 0, 0, nullptr,
                                  nullptr, wc.hInstance, nullptr);
}

void Application::NotifyLibrariesStart() {
  libraries_.clear();
  for (std::int32_t i = 0; i < header_->library_count; ++i) {
    const LibraryRecord* lib = header_->libraries[i];
    libraries_.push_back(lib);
    if (lib && lib->notify) lib->notify(1, reinterpret_cast<Word>(&RuntimeService), 0);
  }
  library_words_.assign(libraries_.size(), 0);
}

void Application::Initialize() {
  // 1. The process heap holds every value.
  heap_ = GetProcessHeap();
  // 2. Run mode and the reserved word. (The header's id seed goes unread: nothing in this
  // runtime hands out new ids.)
  run_mode_ = header_->run_mode;
  reserved_ = header_->reserved;
  // 3. OLE for this thread.
  if (!ole_initialized_ && SUCCEEDED(OleInitialize(nullptr))) ole_initialized_ = true;
  // 4. Program folder and file name; the folder becomes the current directory.
  SplitExecutablePath();
  SetCurrentDirectoryW(program_folder_.empty() ? L"." : Wide(program_folder_).c_str());
  // 5. The hidden owner window.
  CreateHiddenOwner();
  // 6. The main thread.
  main_thread_id_ = GetCurrentThreadId();
  // 7. The constant segment.
  if (header_->constants_length > 0) {
    const_begin_ = static_cast<const std::uint8_t*>(header_->constants);
    const_end_ = const_begin_ + header_->constants_length;
  }
  // 8. The declared-function table.
  if (header_->declared_count > 0) {
    declared_.Load(header_->declared_count, header_->declared_dlls, header_->declared_names);
  }
  // 9. Every library learns the runtime service entry.
  NotifyLibrariesStart();
  // 10. The window map.
  if (header_->templates_length > 0 &&
      !windows_->LoadWindowMap(header_->templates, header_->templates_length, header_->code_base,
                               header_->event_entry_count)) {
    ReportRuntimeError(kMsgTemplateLoad, 0);
  }
}

void Application::RegisterExitProcedure(ExitProcedure proc) {
  if (proc && std::find(exit_list_.begin(), exit_list_.end(), proc) == exit_list_.end()) {
    exit_list_.push_back(proc);
  }
}

void Application::Shutdown(std::int32_t exit_code) {
  // 1. No more events.
  EnterBusy();
  // 2. Another thread hands the end to the main thread.
  if (main_thread_id_ != 0 && GetCurrentThreadId() != main_thread_id_) {
    if (hidden_owner_ && IsWindow(hidden_owner_)) {
      SendMessageW(hidden_owner_, kMsgEndProgram, static_cast<WPARAM>(exit_code), 0);
    }
    if (!exiting_) ExitProcess(static_cast<UINT>(exit_code));
    return;
  }
  if (exiting_) return;  // an exit procedure or a destroy handler asked again
  // 3.
  exiting_ = true;
  // 4. Idle lists, then every window.
  ClearIdleLists();
  windows_->DestroyAllWindows();
  // 5. The program's exit procedures, in registration order.
  std::vector<ExitProcedure> exits;
  exits.swap(exit_list_);
  for (ExitProcedure proc : exits) proc();
  // 6. Libraries.
  for (std::size_t i = 0; i < libraries_.size(); ++i) {
    if (libraries_[i] && libraries_[i]->notify) libraries_[i]->notify(6, library_words_[i], 0);
  }
  libraries_.clear();
  library_words_.clear();
  // 7. Modules of declared functions.
  declared_.Release();
  // 8. Folder texts, constant bounds, icons, the hidden owner.
  program_folder_.clear();
  program_file_.clear();
  exe_folder_.clear();
  const_begin_ = const_end_ = nullptr;
  if (hidden_owner_) {
    DestroyWindow(hidden_owner_);
    hidden_owner_ = nullptr;
  }
  // 9. Shared resources and OLE.
  windows_->ReleaseSharedResources();
  if (ole_initialized_) {
    OleUninitialize();
    ole_initialized_ = false;
  }
}

void Application::EndProgram(std::int32_t exit_code) {
  Shutdown(exit_code);
  ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace nx
