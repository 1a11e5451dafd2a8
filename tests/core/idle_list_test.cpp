/*
 * Tests the runtime's idle list through its register and unregister services. Each registration
 * passes a three-word block of window, procedure and argument, and RunIdleLists calls the live
 * entries newest first. IdleProc and UnregisteringIdleProc record their argument in g_idle_calls,
 * so the order of calls can be compared with an expected vector. Both tests clear the lists and
 * the record before they start, because the record is a global shared between them.
 */
#include "runtime/core/message_loop.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/core/service.h"
#include "tests/core/core_program.h"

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
  // The service receives the block's address as its first argument; the block's word order is
  // window, procedure, argument.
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
  // The list holds a, b and c only: the second registration for b and the null window add nothing.
  EXPECT_EQ(IdleListSize(), 3u);
  DestroyWindow(b);
  // b is destroyed, so its entry is dropped without being called, while c and then a run newest
  // first, giving 3, 1.
  RunIdleLists();
  EXPECT_EQ(g_idle_calls, (std::vector<Word>{3, 1}));
  EXPECT_EQ(IdleListSize(), 2u);
  RuntimeService(kSvcUnregisterIdle, reinterpret_cast<Word>(c), 0);
  g_idle_calls.clear();
  // With c unregistered, a is the only entry left.
  RunIdleLists();
  EXPECT_EQ(g_idle_calls, (std::vector<Word>{1}));
  DestroyWindow(a);
  DestroyWindow(c);
  ClearIdleLists();
}

// What an idle procedure does when it runs: unregister the windows listed for its argument.
std::vector<std::pair<Word, HWND>> g_unregister_when_run;
void NX_STDCALL UnregisteringIdleProc(Word argument) {
  g_idle_calls.push_back(argument);
  for (const auto& [when, window] : g_unregister_when_run) {
    if (when == argument) RuntimeService(kSvcUnregisterIdle, reinterpret_cast<Word>(window), 0);
  }
}

TEST(IdleLists, AProcedureThatUnregistersAnEntryNeitherSkipsNorRepeatsAnother) {
  // Five entries a..e with arguments 1..5 run last first: 5, 4, 3, 2, 1. Each case names the
  // entry whose procedure unregisters others, and the order the pass must then call.
  struct Case {
    const char* what;
    std::vector<std::pair<Word, Word>> unregisters;  // (running entry, entry it removes)
    std::vector<Word> calls;
  } cases[] = {
      {"an earlier entry", {{4, 2}}, {5, 4, 3, 1}},
      {"the entry just before", {{4, 3}}, {5, 4, 2, 1}},
      {"itself", {{4, 4}}, {5, 4, 3, 2, 1}},
      {"a later entry, already run", {{3, 5}}, {5, 4, 3, 2, 1}},
      {"two earlier entries", {{5, 1}, {5, 3}}, {5, 4, 2}},
      {"itself and an earlier one", {{4, 4}, {4, 1}}, {5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearIdleLists();
    g_idle_calls.clear();
    std::vector<HWND> windows;
    for (Word argument = 1; argument <= 5; ++argument) {
      windows.push_back(MakeWindow());
      Word three[3] = {reinterpret_cast<Word>(windows.back()),
                       reinterpret_cast<Word>(&UnregisteringIdleProc), argument};
      RuntimeService(kSvcRegisterIdle, reinterpret_cast<Word>(three), 0);
    }
    g_unregister_when_run.clear();
    for (const auto& [when, removed] : c.unregisters) {
      // Entry n's window is windows[n - 1], because arguments 1..5 were registered in that order.
      g_unregister_when_run.push_back({when, windows[removed - 1]});
    }
    RunIdleLists();
    EXPECT_EQ(g_idle_calls, c.calls);
    // Each listed removal drops one entry, including a removal of itself and the removal of entry
    // 5 after it has already run; so {4,4} and {4,1} leave 3.
    EXPECT_EQ(IdleListSize(), 5u - c.unregisters.size());
    g_unregister_when_run.clear();
    for (HWND w : windows) DestroyWindow(w);
  }
  ClearIdleLists();
}

}  // namespace
}  // namespace nx
