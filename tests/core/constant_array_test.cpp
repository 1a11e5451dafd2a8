// Helper 2 (make an array writable) on constant arrays whose header claims more than the
// constant segment holds. The segment here ends at a page boundary followed by a page that
// cannot be read, so reading one byte past its end stops the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "tests/core/core_program.h"
#include "tests/support/in_process_program.h"

namespace nx {
namespace {

constexpr std::size_t kPage = 4096;

class GuardedConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    Application& app = Application::Get();
    original_ = &app.Header();
    pages_ = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages_, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages_ + kPage, kPage, PAGE_NOACCESS, &old));
    // The running program, with its constant segment moved to the guarded page.
    header_ = *original_;
    header_.constants = pages_;
    header_.constants_length = static_cast<std::uint32_t>(kPage);
    header_.declared_count = 0;
    nxtest::AttachAndInitialise(header_, &nxtest::TestWindows());
    ASSERT_EQ(app.ConstantsEnd(), pages_ + kPage);
  }
  void TearDown() override {
    nxtest::AttachAndInitialise(*original_, &nxtest::TestWindows());
    if (pages_) VirtualFree(pages_, 0, MEM_RELEASE);
  }

  // Places dwords so that the last one ends where the segment ends; returns where they start.
  std::int32_t* AtSegmentEnd(std::initializer_list<std::int32_t> dwords) {
    auto* at = reinterpret_cast<std::int32_t*>(pages_ + kPage) - dwords.size();
    std::memcpy(at, dwords.begin(), dwords.size() * sizeof(std::int32_t));
    return at;
  }

  static void* MakeWritable(void* variable, std::int32_t element_size) {
    Gates().CallHelper(kHelperMakeArrayWritable, static_cast<Word>(element_size),
                       reinterpret_cast<Word>(&variable), 0, 0, 0, 0);
    return variable;
  }

  const ProgramHeader* original_ = nullptr;
  ProgramHeader header_ = {};
  std::uint8_t* pages_ = nullptr;
};

TEST_F(GuardedConstants, AnArrayThatFitsIsCopiedWhole) {
  std::int32_t* array = AtSegmentEnd({1, 3, 10, 20, 30});
  void* copy = MakeWritable(array, 4);
  ASSERT_NE(copy, array);
  EXPECT_FALSE(Application::Get().InConstants(copy));
  EXPECT_EQ(std::memcmp(copy, array, 20), 0);
  MemFree(copy);
}

TEST_F(GuardedConstants, AnArrayClaimingMoreThanTheSegmentHoldsIsCopiedUpToItsEnd) {
  struct Case {
    const char* what;
    std::int32_t element_size;
    std::vector<std::int32_t> dwords;  // the block, ending at the segment's end
    std::size_t bytes;                 // the size its header gives
  } cases[] = {
      {"count past the end", 4, {1, 1000, 7, 9}, 8 + 4000},
      {"large elements", 100, {1, 2, 7}, 8 + 200},
      {"two dimensions", 4, {2, 30, 40, 5}, 12 + 4800},
      {"dimension sizes past the end", 4, {3, 2}, 16},  // unread sizes count as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(pages_, 0xEE, kPage);
    auto* at = reinterpret_cast<std::int32_t*>(pages_ + kPage) - c.dwords.size();
    std::memcpy(at, c.dwords.data(), c.dwords.size() * sizeof(std::int32_t));
    auto* copy = static_cast<std::uint8_t*>(MakeWritable(at, c.element_size));
    ASSERT_NE(copy, reinterpret_cast<std::uint8_t*>(at));
    ASSERT_GE(HeapSize(GetProcessHeap(), 0, copy), c.bytes);
    std::size_t inside = c.dwords.size() * sizeof(std::int32_t);
    EXPECT_EQ(std::memcmp(copy, at, std::min(inside, c.bytes)), 0) << "the segment's bytes";
    for (std::size_t i = inside; i < c.bytes; ++i) {
      ASSERT_EQ(copy[i], 0) << "byte " << i << " lies past the segment's end: zero";
    }
    MemFree(copy);
  }
}

}  // namespace
}  // namespace nx
