#include "runtime/core/message_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/service.h"
#include "tests/core/in_process_runtime.h"

namespace nx {
namespace {

std::vector<Word> g_idle_calls;
void NX_STDCALL IdleProc(Word argument) {
  g_idle_calls.push_back(argument);
}

HWND MakeWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void Register(HWND hwnd, Word argument) {
  Word three[3] = {reinterpret_cast<Word>(hwnd), reinterpret_cast<Word>(&IdleProc), argument};
  RuntimeService(kSvcRegisterIdle, reinterpret_cast<Word>(three), 0);
}

TEST(IdleLists, LiveEntriesRunLastFirstAndDeadOnesAreDroppedUncalled) {
  ClearIdleLists();
  g_idle_calls.clear();
  HWND a = MakeWindow(), b = MakeWindow(), c = MakeWindow();
  Register(a, 1);
  Register(b, 2);
  Register(c, 3);
  Register(b, 99);       // already registered: ignored
  Register(nullptr, 4);  // not a window: ignored
  EXPECT_EQ(IdleListSize(), 3u);
  DestroyWindow(b);
  RunIdleLists();
  EXPECT_EQ(g_idle_calls, (std::vector<Word>{3, 1}));
  EXPECT_EQ(IdleListSize(), 2u);
  RuntimeService(kSvcUnregisterIdle, reinterpret_cast<Word>(c), 0);
  g_idle_calls.clear();
  RunIdleLists();
  EXPECT_EQ(g_idle_calls, (std::vector<Word>{1}));
  DestroyWindow(a);
  DestroyWindow(c);
  ClearIdleLists();
}

}  // namespace
}  // namespace nx
