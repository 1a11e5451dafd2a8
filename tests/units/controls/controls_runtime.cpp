/*
 * Test harness for the control tests. A global environment attaches a program header, built from
 * the template segment and event table, to the window manager, and runs helper initialization
 * once. Helpers load and reset windows, pump messages with polling timeouts, read and write unit
 * properties through the gates (freeing what the gates return), and synthesize mouse and keyboard
 * input with SendInput. The bound procedures append to the shared Calls list, which ResetWindows
 * and ShowMainWindow clear, and then run g_procedure_action if a test has set it.
 */
#include "tests/units/controls/controls_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/font_value.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"

extern "C" const unsigned char nx_controls_window_segment[];
extern "C" const std::uint32_t nx_controls_window_length;
extern "C" const char nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");

extern "C" {
nx::ProcResult NX_STDCALL OnButtonClicked() asm("nx_OnButtonClicked");
nx::ProcResult NX_STDCALL OnDefaultClicked() asm("nx_OnDefaultClicked");
nx::ProcResult NX_STDCALL OnCheckClicked() asm("nx_OnCheckClicked");
nx::ProcResult NX_STDCALL OnEditChanged() asm("nx_OnEditChanged");
nx::ProcResult NX_STDCALL OnNumberChanged() asm("nx_OnNumberChanged");
nx::ProcResult NX_STDCALL OnAutoSpinChanged() asm("nx_OnAutoSpinChanged");
nx::ProcResult NX_STDCALL OnManualSpin(nx::Word direction) asm("nx_OnManualSpin");
nx::ProcResult NX_STDCALL OnMultiChanged() asm("nx_OnMultiChanged");
nx::ProcResult NX_STDCALL OnPlainClicked() asm("nx_OnPlainClicked");
}

namespace nxtest {
namespace {

// Fields are positional in nx::ProgramHeader's declaration order. The event table goes in as an
// address cast to Word, and its entry count is last.
nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          5151,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_controls_window_segment,
          nx_controls_window_length,
          nx::kLibraryCount,
          nx::kLibraryTable,
          0,
          nullptr,
          nullptr,
          nx_event_entry_count};
}
// kHeader is defined before kEnvironment in this file, so it is built before the environment is
// registered and long before its SetUp reads it.
const nx::ProgramHeader kHeader = MakeHeader();

class ControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    nx::Application::Get().Attach(kHeader, &nx::WindowManager::Get());
    // Helper initialization runs only after Attach, so the gates see an attached program.
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

void SendInputs(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Absolute mouse coordinates span 0..65535 over the primary screen, and dividing by size-1 maps
// the last pixel to 65535. For example, with width 1920, x=959 becomes MulDiv(959, 65535, 1919) =
// 32750.
INPUT MouseInput(POINT screen, DWORD flags) {
  int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(screen.x, 65535, w);
  in.mi.dy = MulDiv(screen.y, 65535, h);
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return in;
}

}  // namespace

// Drains pending messages, then makes each live window and its children paint synchronously, then
// drains again for messages the painting produced. Map entries without a handle, or whose window
// is gone, are skipped.
void FlushPainting() {
  nx::ProcessPendingMessages();
  for (std::size_t i = 0; i < nx::WindowManager::Get().Map().Count(); ++i) {
    HWND window = nx::WindowManager::LiveHandle(*nx::WindowManager::Get().Map().At(i), 0);
    if (window && IsWindow(window)) {
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  nx::ProcessPendingMessages();
}

std::vector<ProcedureCall>& Calls() {
  // A function-local static exists before the first procedure call, whenever that call comes.
  static std::vector<ProcedureCall> calls;
  return calls;
}

int CallCount(const std::string& name) {
  return static_cast<int>(
      std::count_if(Calls().begin(), Calls().end(), [&](const auto& c) { return c.name == name; }));
}

// Painting is flushed even when the load fails, and the load result is returned unchanged.
bool LoadWindow(std::uint32_t window_id) {
  bool loaded = nx::WindowManager::Get().LoadWindow(window_id, nullptr, 0);
  FlushPainting();
  return loaded;
}

bool ShowMainWindow() {
  if (!LoadWindow(kMainWindow)) return false;
  HWND window = HandleOf(kMainWindow, 0);
  SetForegroundWindow(window);
  bool front = PumpUntil([&] { return GetForegroundWindow() == window; });
  FlushPainting();
  Calls().clear();
  return front;
}

// Asks the runtime service for the unit's object; unit 0 is the window itself. Returns nullptr
// when no object is returned.
HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id) {
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

void* LiveObjectOf(std::uint32_t window_id, std::uint32_t unit_id) {
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window_id);
  // Returns null when the window is not registered, it holds no such unit, or the unit has no live
  // object.
  auto position = record ? nx::WindowManager::PositionOf(*record, unit_id) : std::nullopt;
  return position ? nx::WindowManager::LiveObject(*record, *position) : nullptr;
}

// Run by Record after each call is stored, with the procedure's name. ResetWindows clears it so it
// cannot leak into the next test.
std::function<void(const std::string& procedure)> g_procedure_action;

void ResetWindows() {
  g_procedure_action = nullptr;
  nx::WindowManager::Get().DestroyAllWindows();
  // Pumping for 30 ms after destroying lets destruction messages run before the call list is
  // cleared.
  PumpFor(30);
  Calls().clear();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  // done is checked first, so a condition already true succeeds even with a zero timeout. The
  // unsigned tick subtraction stays correct across a GetTickCount wrap. Messages are polled about
  // every 5 ms.
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    nx::ProcessPendingMessages();
    Sleep(5);
  }
  return true;
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  // Always pumps for at least ms, whatever arrives.
  while (GetTickCount() - start < ms) {
    nx::ProcessPendingMessages();
    Sleep(5);
  }
}

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  // The fourth gate argument is -1 here; ReadFontFace passes nx::kFontFace in that slot instead.
  return static_cast<std::int32_t>(nx::Gates().ReadProperty(window, unit, property, -1));
}

std::string ReadText(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  auto* text = reinterpret_cast<char*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, -1)));
  // The gate returns runtime-owned text. It is copied, a null becomes "", and the original is
  // freed with MemFree.
  std::string copy = text ? text : "";
  nx::Gates().MemFree(text);
  return copy;
}

std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window) {
  void* block = reinterpret_cast<void*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, -1)));
  std::vector<std::uint8_t> bytes;
  // The same ownership rule applies to byte arrays: a null gives an empty vector.
  if (block) {
    bytes.assign(nx::ByteArrayData(block), nx::ByteArrayData(block) + nx::ByteArrayCount(block));
  }
  nx::Gates().MemFree(block);
  return bytes;
}

std::string ReadFontFace(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  auto* text = reinterpret_cast<char*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, nx::kFontFace)));
  std::string copy = text ? text : "";
  nx::Gates().MemFree(text);
  return copy;
}

void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value, std::uint32_t window) {
  // Widening through uint32_t zero-extends, so -2 reaches the gate as 0xFFFFFFFE rather than a
  // sign-extended Word.
  nx::Gates().WriteProperty(window, unit, property, -1,
                            static_cast<nx::Word>(static_cast<std::uint32_t>(value)), 0);
}

void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window) {
  // The pointer is to the caller's string and stays valid only for this call.
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(text.c_str()),
                            0);
}

void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window) {
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  // The bytes are wrapped in a runtime byte array, which is freed once the write returns.
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

std::vector<std::uint8_t> CurrentBlock(std::uint32_t unit, std::uint32_t window) {
  nx::WindowManager& windows = nx::WindowManager::Get();
  nx::WindowRecord* record = windows.FindRecord(window);
  if (!record) return {};
  auto position = nx::WindowManager::PositionOf(*record, unit);
  if (!position) return {};
  auto item = record->units.UnitAt(*position);
  // The unit type's get-block entry builds the current block from the live object. Any missing
  // record, position, entry, object or block gives an empty vector.
  auto get_block = nx::EntryOf<nx::GetBlockFn>(windows.TypeOf(item->type_id), nx::kIfGetBlock);
  nx::Wnd* object = nx::WindowManager::LiveObject(*record, *position);
  if (!get_block || !object) return {};
  HGLOBAL memory = get_block(object);
  if (!memory) return {};
  // The caller owns the returned HGLOBAL, so it is copied and freed here. If locking fails, zeros
  // of the full size are returned.
  std::vector<std::uint8_t> bytes(GlobalSize(memory));
  if (const void* p = GlobalLock(memory)) {
    std::memcpy(bytes.data(), p, bytes.size());
    GlobalUnlock(memory);
  }
  GlobalFree(memory);
  return bytes;
}

void MoveMouseTo(POINT screen) {
  SendInputs({MouseInput(screen, MOUSEEVENTF_MOVE)});
  // The 30 ms pump lets the move be processed before any button event follows.
  PumpFor(30);
}

void ClickAt(POINT screen) {
  MoveMouseTo(screen);
  // Button down and up go in one SendInput call, so nothing can interleave between them.
  SendInputs({MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)});
}

POINT CentreOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickOn(HWND control) {
  ClickAt(CentreOf(control));
}

void PressKey(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInputs({in[0], in[1]});
}

void TypeText(const std::string& text) {
  // The text is taken as code page 936 bytes and converted to UTF-16. Each unit becomes a Unicode
  // key down and up; invalid or empty input gives n = 0 and types nothing.
  int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  std::vector<INPUT> inputs;
  for (wchar_t c : wide) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = static_cast<WORD>(c);
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(in);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInputs(inputs);
}

}  // namespace nxtest

// The procedures the controls template binds.
namespace {

// The call is stored before the hook runs, so the hook can already see it in Calls.
void Record(const char* name, std::vector<nx::Word> args = {}) {
  nxtest::Calls().push_back({name, std::move(args)});
  if (nxtest::g_procedure_action) nxtest::g_procedure_action(name);
}

}  // namespace

nx::ProcResult NX_STDCALL OnButtonClicked() {
  Record("OnButtonClicked");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnDefaultClicked() {
  Record("OnDefaultClicked");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnCheckClicked() {
  // As the installer does: the procedure reads the state the click left.
  Record("OnCheckClicked", {static_cast<nx::Word>(nxtest::ReadInt(nxtest::kCheck, 18))});
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnEditChanged() {
  Record("OnEditChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnNumberChanged() {
  Record("OnNumberChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnAutoSpinChanged() {
  Record("OnAutoSpinChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnManualSpin(nx::Word direction) {
  // The direction is recorded unchanged.
  Record("OnManualSpin", {direction});
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnMultiChanged() {
  Record("OnMultiChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnPlainClicked() {
  Record("OnPlainClicked");
  return {0, 0};
}
