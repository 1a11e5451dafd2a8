/*
 * Raises events on one window registered with the stub window system, then checks what the bound
 * procedure receives and what the event record gets back. Each test binds one of the Proc
 * functions to an event number through the fixture's Bind. It then raises a SimpleEventRecord or
 * TypedEventRecord, either directly or through RuntimeService. The procedures report through the
 * g_ globals: Record counts the call, keeps the argument words and queries the event source while
 * the procedure is still running. SetUp resets the count, the words, the answer and the source
 * result before each test and registers the window id.
 */
#include "runtime/core/event_call.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/service.h"
#include "tests/core/core_program.h"

namespace nx {
namespace {

constexpr std::uint32_t kWindow = 0x52010001;
constexpr std::uint32_t kUnit = 0x16000042;

std::vector<Word> g_seen;
int g_calls = 0;
// What every procedure returns, a value and a flag: the tests treat a flag of 0 as "no result" and
// 1 as a result to store.
ProcResult g_answer = {0, 0};
std::uint32_t g_source[2] = {};
std::int32_t g_source_answer = -1;

// Runs inside the called procedure, so the event-source query happens while the event is in
// progress; g_source_answer stays -1 when no procedure ran.
void Record(std::initializer_list<Word> words) {
  ++g_calls;
  g_seen.assign(words.begin(), words.end());
  g_source_answer = static_cast<std::int32_t>(
      RuntimeService(kSvcEventSource, reinterpret_cast<Word>(g_source), 0));
}

ProcResult NX_STDCALL Proc0() {
  Record({});
  return g_answer;
}
ProcResult NX_STDCALL Proc3(Word a, Word b, Word c) {
  Record({a, b, c});
  return g_answer;
}
ProcResult NX_STDCALL Proc10(Word a, Word b, Word c, Word d, Word e, Word f, Word g, Word h, Word i,
                             Word j) {
  Record({a, b, c, d, e, f, g, h, i, j});
  return g_answer;
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_calls = 0;
    g_answer = {0, 0};
    g_source_answer = -1;
    nxtest::TestWindows().AddWindowId(kWindow);
  }
  static void Bind(std::int32_t event, Word proc) {
    nxtest::TestWindows().Bind(kWindow, kUnit, event, proc);
  }
};

TEST_F(EventsTest, TypedArgumentsOfEveryKindReachTheProcedureInOrder) {
  Bind(1, reinterpret_cast<Word>(&Proc10));
  double variable = 0;
  TypedEventRecord r = {};
  r.window_id = kWindow;
  r.unit_id = kUnit;
  r.event = 1;
  r.argument_count = 7;
  // Each argument is {low word, high word, kind, flags}; the seven arguments expand to the ten
  // words Proc10 takes: one byte, one short, two double halves, one reference, two int words, two
  // menu-item words and the text's low word.
  r.arguments[0] = {0x1FF, 0xAA, kKindByte, 0};  // zero-extended low byte
  r.arguments[1] = {0xFFFE, 0, kKindShort, 0};   // sign-extended
  ArgSlot d = ArgSlot::Double(1.5);
  r.arguments[2] = {d.low, d.high, kKindDouble, 0};  // two words, low first
  // Passed by reference only the pointer arrives, a single word, even though kArgTwoWords is set.
  r.arguments[3] = {reinterpret_cast<Word>(&variable), 0, kKindDouble,
                    kArgByReference | kArgTwoWords};
  r.arguments[4] = {0x11, 0x22, kKindInt, kArgTwoWords};  // flag beats the kind
  r.arguments[5] = {0x33, 0x44, kTypeMenuItem, 0};        // menu items take two words
  r.arguments[6] = {0x55, 0x66, kKindText, 0};            // everything else: low word
  ASSERT_EQ(RaiseTypedEvent(&r), 1);
  ASSERT_EQ(g_calls, 1);
  std::vector<Word> expected = {0xFF, 0xFFFFFFFEu, d.low, d.high, reinterpret_cast<Word>(&variable),
                                0x11, 0x22,        0x33,  0x44,   0x55};
  EXPECT_EQ(g_seen, expected);
}

TEST_F(EventsTest, SimpleArgumentsArriveAsOneWordEach) {
  Bind(-2, reinterpret_cast<Word>(&Proc3));
  // The fields in order are window, unit, event, argument count, five argument words, has_result
  // and result; with a count of 3 only the first three words reach Proc3.
  SimpleEventRecord r = {kWindow, kUnit, -2, 3, {10, 20, 3, 0, 0}, 0, 0};
  ASSERT_EQ(RuntimeService(kSvcRaiseSimple, reinterpret_cast<Word>(&r), 0), 1u);
  EXPECT_EQ(g_seen, (std::vector<Word>{10, 20, 3}));
}

TEST_F(EventsTest, TheResultIsStoredOnlyWhenTheProcedureGaveOne) {
  Bind(0, reinterpret_cast<Word>(&Proc0));
  SimpleEventRecord r = {kWindow, kUnit, 0, 0, {}, 0, 0xCAFE};
  g_answer = {77, 0};  // a value without the flag is not a result
  ASSERT_EQ(RaiseSimpleEvent(&r), 1);
  EXPECT_EQ(r.has_result, 0u);
  EXPECT_EQ(r.result, 0xCAFEu);

  // The typed record keeps all 64 bits of this answer; raising the simple record again afterwards
  // stores only the low 32 bits, 7.
  g_answer = {0x100000007ULL, 1};
  TypedEventRecord t = {};
  t.window_id = kWindow;
  t.unit_id = kUnit;
  ASSERT_EQ(RaiseTypedEvent(&t), 1);
  EXPECT_EQ(t.has_result, 1u);
  EXPECT_EQ(t.Result(), 0x100000007ULL);

  ASSERT_EQ(RaiseSimpleEvent(&r), 1);
  EXPECT_EQ(r.has_result, 1u);
  EXPECT_EQ(r.result, 7u);  // the simple form keeps 32 bits
}

TEST_F(EventsTest, NothingRunsWhileTheRuntimeIsBusy) {
  Bind(0, reinterpret_cast<Word>(&Proc0));
  SimpleEventRecord r = {kWindow, kUnit, 0, 0, {}, 0, 0};
  // Busy is counted: after two EnterBusy calls one LeaveBusy still leaves the runtime busy, so
  // both raises return 0; only the second LeaveBusy lets the event run.
  Application::Get().EnterBusy();
  Application::Get().EnterBusy();
  EXPECT_EQ(RaiseSimpleEvent(&r), 0);
  Application::Get().LeaveBusy();
  TypedEventRecord t = {};
  t.window_id = kWindow;
  t.unit_id = kUnit;
  EXPECT_EQ(RaiseTypedEvent(&t), 0);
  EXPECT_EQ(g_calls, 0);
  Application::Get().LeaveBusy();
  EXPECT_EQ(RaiseSimpleEvent(&r), 1);
  EXPECT_EQ(g_calls, 1);
}

TEST_F(EventsTest, AnUnboundEventRunsNothingAndLeavesTheRecord) {
  SimpleEventRecord r = {kWindow, kUnit, 9, 0, {}, 0, 0x1234};
  EXPECT_EQ(RaiseSimpleEvent(&r), 0);
  EXPECT_EQ(r.result, 0x1234u);
  EXPECT_EQ(g_calls, 0);
}

TEST_F(EventsTest, TheEventSourceIsKnownOnlyWhileTheProcedureRuns) {
  Bind(0, reinterpret_cast<Word>(&Proc0));
  std::uint32_t out[2] = {};
  // Outside any procedure the service returns 0; it is asked again after the raise to show the
  // source is forgotten once the procedure returns.
  EXPECT_EQ(RuntimeService(kSvcEventSource, reinterpret_cast<Word>(out), 0), 0u);
  SimpleEventRecord r = {kWindow, kUnit, 0, 0, {}, 0, 0};
  ASSERT_EQ(RaiseSimpleEvent(&r), 1);
  EXPECT_EQ(g_source_answer, 1);
  EXPECT_EQ(g_source[0], kWindow);
  EXPECT_EQ(g_source[1], kUnit);
  EXPECT_EQ(RuntimeService(kSvcEventSource, reinterpret_cast<Word>(out), 0), 0u);
}

}  // namespace
}  // namespace nx
