/*
 * Checks the memory gates on constant and heap blocks. MemFree and MemRealloc treat pointers into
 * the constant segment differently from heap blocks. The value constructors lay out text and byte
 * arrays, and the make-array-writable helper copies a constant array to the heap. The constant
 * segment sits against a guard page, so a copy that read past its end would fault.
 */
#include "runtime/core/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "tests/core/core_program.h"

namespace nx {
namespace {

using nxtest::ConstantText;

TEST(MemoryManager, FreeIgnoresNullAndConstants) {
  const GateTable& g = Gates();
  g.MemFree(nullptr);
  // Freeing a constant twice is harmless: nothing goes back to the heap.
  g.MemFree(const_cast<unsigned char*>(ConstantText()));
  // Pointers into the middle of the segment count as constants too.
  g.MemFree(const_cast<unsigned char*>(ConstantText() + 5));
  g.MemFree(const_cast<unsigned char*>(ConstantText() + 5));
  EXPECT_EQ(std::memcmp(ConstantText(), "0123456789ABCDEF", 16), 0);
  EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

TEST(MemoryManager, ReallocOfAConstantCopiesOnlyUpToTheSegmentEnd) {
  const GateTable& g = Gates();
  // 22 bytes remain from offset 10 to the segment's end: "ABCDEF" and the array block.
  const auto* from = ConstantText() + 10;
  // The segment holds 16 text bytes and then four 32-bit ints, 32 bytes in all, so an offset of 10
  // leaves 22.
  ASSERT_EQ(Application::Get().ConstantsEnd() - from, 22);
  // Asking for 100 bytes must copy only these 22, because the next byte is on the no-access page.
  auto* copy = static_cast<char*>(g.MemRealloc(const_cast<unsigned char*>(from), 100));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(Application::Get().InConstants(copy));
  EXPECT_EQ(std::memcmp(copy, from, 22), 0);
  EXPECT_EQ(std::memcmp(ConstantText(), "0123456789ABCDEF", 16), 0);
  // The copy is an ordinary heap block: it can grow and be freed.
  copy = static_cast<char*>(g.MemRealloc(copy, 4000));
  EXPECT_EQ(std::memcmp(copy, "ABCDEF", 6), 0);
  g.MemFree(copy);
}

TEST(MemoryManager, ReallocOfAConstantToFewerBytesCopiesThatMany) {
  auto* copy =
      static_cast<char*>(Gates().MemRealloc(const_cast<unsigned char*>(ConstantText()), 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, "012", 3), 0);
  Gates().MemFree(copy);
}

TEST(MemoryManager, ReallocOfNullAllocates) {
  void* p = Gates().MemRealloc(nullptr, 32);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(HeapSize(GetProcessHeap(), 0, p), 32u);
  Gates().MemFree(p);
}

TEST(MemoryManager, ValueConstructorsLayOutTheirBlocks) {
  EXPECT_EQ(NewText(""), nullptr);
  char* text = NewText("abc");
  EXPECT_STREQ(text, "abc");
  MemFree(text);

  void* bytes = NewByteArray("\x01\x02\x03", 3);
  // The block starts with an int32 equal to 1; its count and data are read through ByteArrayCount
  // and ByteArrayData.
  EXPECT_EQ(static_cast<const std::int32_t*>(bytes)[0], 1);
  EXPECT_EQ(ByteArrayCount(bytes), 3);
  EXPECT_EQ(std::memcmp(ByteArrayData(bytes), "\x01\x02\x03", 3), 0);
  MemFree(bytes);
  MemFree(const_cast<char*>(EmptyText()));  // the runtime's own constant: ignored
}

TEST(MemoryManager, MakeArrayWritableCopiesConstantArraysOnly) {
  const GateTable& g = Gates();
  void* variable = const_cast<std::int32_t*>(nxtest::ConstantSegment().array);
  g.CallHelper(kHelperMakeArrayWritable, 4, reinterpret_cast<Word>(&variable), 0, 0, 0, 0);
  // The helper wrote a heap copy holding the same four ints into variable, through its address.
  ASSERT_NE(variable, nxtest::ConstantSegment().array);
  EXPECT_FALSE(Application::Get().InConstants(variable));
  const std::int32_t expected[4] = {1, 2, 7, 9};
  EXPECT_EQ(std::memcmp(variable, expected, sizeof expected), 0);

  // A heap array stays where it is.
  void* before = variable;
  // A second call sees a heap pointer and leaves it unchanged.
  g.CallHelper(kHelperMakeArrayWritable, 4, reinterpret_cast<Word>(&variable), 0, 0, 0, 0);
  EXPECT_EQ(variable, before);
  g.MemFree(variable);
}

}  // namespace
}  // namespace nx
