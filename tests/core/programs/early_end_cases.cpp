// Cases for the check that CTest counts a GoogleTest case as passed only when GoogleTest says
// so: one ends the program with exit code 0 before its test has finished, one runs to its end.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"

namespace {

TEST(EarlyEnd, EndsTheProgramWithZeroHalfway) {
  nx::Gates().EndProgram(0);
  ADD_FAILURE() << "EndProgram returned";
}

TEST(EarlyEnd, RunsToItsEnd) {
  void* block = nx::Gates().MemAlloc(16);
  ASSERT_NE(block, nullptr);
  nx::Gates().MemFree(block);
}

}  // namespace
