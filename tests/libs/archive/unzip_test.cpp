// CmdUnzipToFolder on small archives made by the tests: results, progress events, folders,
// times and the ways an archive can fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/wnd.h"
#include "runtime/libs/archive/zip_reader.h"
#include "runtime/units/archive_unit.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

using Events = std::vector<std::int32_t>;

// Each test gets its own temporary folder and starts with the progress procedure answering
// nothing, because that answer is process-wide and survives from earlier tests.
class UnzipTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgressAnswer(ProgressAnswer::kNothing); }

  // Writes `bytes` as an archive file in the temporary folder and returns its path.
  std::string Archive(const std::string& bytes, const std::string& name = "test.zip") {
    std::string path = temp_.File(name);
    WriteWholeFile(path, bytes);
    return path;
  }
  // A path in the temporary folder that does not exist yet, for the extraction to create.
  std::string Destination(const std::string& name = "out") { return temp_.File(name); }

  TempFolder temp_;
};

// Opens with only FILE_READ_ATTRIBUTES, which is enough for GetFileTime, and shares read and write
// access. It returns the last write time and, when asked, the last access time.
FILETIME WriteTime(const std::string& path, FILETIME* access = nullptr) {
  FILETIME creation = {}, accessed = {}, written = {};
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
  GetFileTime(file, &creation, &accessed, &written);
  CloseHandle(file);
  if (access) *access = accessed;
  return written;
}

// A FILETIME as one 64-bit count of 100-ns ticks, so that times compare as plain numbers.
std::uint64_t Ticks(const FILETIME& t) {
  return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

// Converts Unix seconds to FILETIME ticks: add the seconds between the FILETIME epoch and the Unix
// epoch, then scale by 10^7 ticks per second. For example, 0 gives 116444736000000000.
std::uint64_t UnixTicks(std::int64_t seconds) {
  return static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

TEST_F(UnzipTest, NullTextsGiveMinusOneWithoutAnEvent) {
  std::string archive = Archive(ZipBuilder().File("a.txt", "a").Build());
  std::string out = Destination();
  struct Case {
    const char* archive;
    const char* destination;
  };
  // Archive null, destination null, or both: each must give -1 with no progress event, and no
  // destination folder may appear.
  const Case cases[] = {{nullptr, out.c_str()}, {archive.c_str(), nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(Unzip(c.archive, c.destination), -1);
    EXPECT_TRUE(Percents().empty());
  }
  EXPECT_FALSE(FileExists(out));
}

TEST_F(UnzipTest, MissingArchiveGivesMinusOneAndOneEventWithZero) {
  // Unlike the null case, a missing archive still sends one event with 0, and the result stays -1.
  EXPECT_EQ(Unzip(temp_.File("missing.zip").c_str(), Destination().c_str()), -1);
  EXPECT_EQ(Percents(), Events{0});
}

TEST_F(UnzipTest, UnreadableArchivesGiveZeroAndOneEventWithZero) {
  std::string good = ZipBuilder().File("a.txt", "alpha").Build();
  std::string no_name = ZipBuilder().File("", "").Build();  // the word at offset 24 is 0
  // Dropping the last 30 bytes removes the 22-byte end record and part of the central directory.
  std::string cut_directory = good.substr(0, good.size() - 30);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a plain text file", "This is a plain text file, long enough to fill a header.\r\n"},
      {"shorter than a header", good.substr(0, 20)},
      {"name length 0 and size 0 at offset 24", no_name},
      {"the central directory cut off", cut_directory},
  };
  for (const Case& c : cases) {
    // `&c - cases` is the case's index, which gives each case its own output folder.
    std::string out = Destination(std::string("out_") + std::to_string(&c - cases));
    // Unreadable archives give 0, not -1, after one event with 0.
    EXPECT_EQ(Unzip(Archive(c.bytes).c_str(), out.c_str()), 0) << c.what;
    EXPECT_EQ(Percents(), Events{0}) << c.what;
    EXPECT_FALSE(FileExists(out + "\\a.txt")) << c.what;
  }
}

TEST_F(UnzipTest, DestinationThatCannotBeCreatedGivesZero) {
  // A plain file sits where a folder level is needed, so "sub" cannot be created below it.
  std::string blocker = temp_.File("plain_file");
  WriteWholeFile(blocker, "x");
  EXPECT_EQ(
      Unzip(Archive(ZipBuilder().File("a.txt", "a").Build()).c_str(), (blocker + "\\sub").c_str()),
      0);
  EXPECT_EQ(Percents(), Events{0});
}

TEST_F(UnzipTest, MissingLevelsOfTheDestinationAreCreatedWithoutSplittingCharacters) {
  // Only the first of three levels exists; the second's first character has 0x5C as its
  // second byte, which is no separator.
  std::string first = temp_.File("一层");
  ASSERT_TRUE(CreateDirectoryA(first.c_str(), nullptr));
  std::string destination = first + "\\俓二层\\三";
  std::string archive = Archive(ZipBuilder().Folder("top/").File("top/f.txt", "content").Build());
  EXPECT_EQ(Unzip(archive.c_str(), destination.c_str()), 1);
  EXPECT_EQ(ReadWholeFile(destination + "\\top\\f.txt"), "content");

  // Lists the first level to show that the missing levels were each created whole.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((first + "\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
      names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  EXPECT_EQ(names, std::vector<std::string>{"俓二层"});  // no folder named after a lone first byte
}

TEST_F(UnzipTest, EventProcedureReturningFalseStopsAfterTheFirstEntry) {
  SetProgressAnswer(ProgressAnswer::kFalseOnFirstCall);
  std::string archive =
      Archive(ZipBuilder().Folder("top/").File("top/a.txt", "a").File("top/b.txt", "b").Build());
  std::string out = Destination();
  // Stopping on false still gives 1. The top folder entry is done before the first event, and the
  // files after it never are.
  EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  EXPECT_EQ(Percents(), Events{0});
  EXPECT_TRUE(FileExists(out + "\\top"));
  EXPECT_FALSE(FileExists(out + "\\top\\a.txt"));
}

TEST_F(UnzipTest, EventProcedureReturningTrueOrNothingLetsItRun) {
  std::string archive =
      Archive(ZipBuilder().File("a.txt", "a").File("b.txt", "b").File("c.txt", "c").Build());
  for (ProgressAnswer answer : {ProgressAnswer::kTrue, ProgressAnswer::kNothing}) {
    SetProgressAnswer(answer);
    std::string out = Destination(answer == ProgressAnswer::kTrue ? "yes" : "none");
    EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
    // Three entries: 0 after the first, 1*100/3 = 33 and 2*100/3 = 66 after the next two, then
    // 100.
    EXPECT_EQ(Percents(), (Events{0, 33, 66, 100}));
    EXPECT_EQ(ReadWholeFile(out + "\\c.txt"), "c");
  }
}

TEST_F(UnzipTest, UnitWithoutProgressProcedureUnpacksEverything) {
  std::string archive = Archive(ZipBuilder().File("a.txt", "a").File("b.txt", "b").Build());
  std::string out = Destination();
  // A unit with no bound procedure sends no event, and nothing stops the run early.
  EXPECT_EQ(Unzip(archive.c_str(), out.c_str(), kUnboundArchiveUnit), 1);
  EXPECT_TRUE(Percents().empty());
  EXPECT_EQ(ReadWholeFile(out + "\\b.txt"), "b");
}

TEST_F(UnzipTest, SubfolderWithoutFolderEntryFailsIntoAnAbsoluteDestination) {
  std::string archive = Archive(ZipBuilder()
                                    .Folder("top/")
                                    .File("top/a.txt", "a")
                                    .File("top/sub/b.txt", "b")
                                    .File("top/c.txt", "c")
                                    .Build());
  std::string out = Destination();
  // With an absolute destination the missing "sub" level is not created, so the third entry fails
  // and the extraction ends with 0.
  EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 0);
  EXPECT_EQ(Percents(), (Events{0, 25, 100}));          // after each earlier entry, then with 100
  EXPECT_EQ(ReadWholeFile(out + "\\top\\a.txt"), "a");  // written before the failure: stays
  EXPECT_FALSE(FileExists(out + "\\top\\sub"));
  EXPECT_FALSE(FileExists(out + "\\top\\c.txt"));
}

TEST_F(UnzipTest, SubfolderWithoutFolderEntryIsCreatedBelowARelativeDestination) {
  // A relative destination is relative to the current directory, where the reader creates the
  // folders a file entry needs.
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  // Asserted before the switch, so a failure here cannot leave the process in the temporary
  // folder.
  ASSERT_TRUE(SetCurrentDirectoryA(temp_.Path().c_str()));
  std::string archive = Archive(ZipBuilder().Folder("top/").File("top/sub/b.txt", "b").Build());
  std::int32_t result = Unzip(archive.c_str(), "relative_out");
  // Restored right after the only call that needs it, so the checks below and the later tests run
  // with the previous current directory.
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadWholeFile(temp_.File("relative_out\\top\\sub\\b.txt")), "b");
}

TEST_F(UnzipTest, TimesComeFromTheUtBlockElseFromTheDosDateAndTime) {
  ZipEntrySpec stamped;
  stamped.name = "stamped.txt";
  stamped.data = "with a Unix write time";
  // Flag 0x01 means the extended-timestamp block carries only a modification time, here 1600000000
  // Unix seconds.
  stamped.local_extra = UnixTimeBlock(0x01, {1600000000});
  std::string archive =
      Archive(ZipBuilder().Entry(stamped).File("plain.txt", "DOS times only").Build());
  std::string out = Destination();
  ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);

  FILETIME dos;
  ZipEntrySpec defaults;
  ASSERT_TRUE(DosDateTimeToFileTime(defaults.dos_date, defaults.dos_time, &dos));
  FILETIME access;
  // The write time comes from the block. The access time, which the block lacks, falls back to the
  // DOS stamp, as both times do for the plain entry.
  EXPECT_EQ(Ticks(WriteTime(out + "\\stamped.txt", &access)), UnixTicks(1600000000));
  EXPECT_EQ(Ticks(access), Ticks(dos));
  EXPECT_EQ(Ticks(WriteTime(out + "\\plain.txt")), Ticks(dos));
}

TEST_F(UnzipTest, DamagedEntryFailsAndLeavesNoDamagedFile) {
  ZipEntrySpec damaged;
  damaged.name = "damaged.txt";
  damaged.data = std::string(5000, 'd');
  // The stored CRC does not match what the data unpacks to.
  damaged.wrong_crc = true;
  std::string archive = Archive(ZipBuilder().File("good.txt", "good").Entry(damaged).Build());
  std::string out = Destination();
  EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 0);
  // good.txt produces the 0 event, and the failing entry ends the run with 100 and result 0.
  EXPECT_EQ(Percents(), (Events{0, 100}));
  EXPECT_EQ(ReadWholeFile(out + "\\good.txt"), "good");
  // The partly written file is not left behind.
  EXPECT_FALSE(FileExists(out + "\\damaged.txt"));
}

TEST(ArchiveUnit, IsANeverShownChildThatOffersOnlyItsFourEntryPoints) {
  const nx::TypeDescriptor* type = nx::WindowManager::Get().TypeOf(kArchiveType);
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type->name, "ZIP压缩");
  EXPECT_STREQ(type->english_name, "ZIP");
  // The four entry points the unit must offer; the four in the next loop must be absent.
  for (nx::InterfaceCode code :
       {nx::kIfCreate, nx::kIfSetProperty, nx::kIfGetBlock, nx::kIfGetProperty}) {
    EXPECT_NE(type->interface_fn(code), nullptr) << code;
  }
  for (nx::InterfaceCode code :
       {nx::kIfKeyClaim, nx::kIfVisitTexts, nx::kIfDefaultButton, nx::kIfPreFilter}) {
    EXPECT_EQ(type->interface_fn(code), nullptr) << code;
  }
  auto* unit = reinterpret_cast<nx::Wnd*>(
      nx::WindowManager::Get().FindWindowObject(kArchiveWindow, kArchiveUnit));
  ASSERT_NE(unit, nullptr);
  HWND control = unit->Handle();
  EXPECT_FALSE(IsWindowVisible(control));
  // Only these three style bits are required; other bits are not checked.
  auto style = static_cast<std::uint32_t>(GetWindowLongA(control, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER),
            WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER);
  // WS_EX_NOPARENTNOTIFY is masked out, and every other extended style bit must be clear.
  EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
  EXPECT_EQ(nx::EntryOf<nx::GetBlockFn>(type, nx::kIfGetBlock)(unit), nullptr);

  // No own properties: setting answers 0, reading answers 0 with an emptied value.
  nx::UnitValue value;
  value.number = 7;
  EXPECT_EQ(nx::EntryOf<nx::SetPropertyFn>(type, nx::kIfSetProperty)(unit, 8, value), 0);
  nx::UnitValue out;
  out.number = 5;
  out.text = "left over";
  out.length = 3;
  EXPECT_EQ(nx::EntryOf<nx::GetPropertyFn>(type, nx::kIfGetProperty)(unit, 8, &out), 0);
  EXPECT_EQ(out.number, 0);
  EXPECT_EQ(out.text, nullptr);
  EXPECT_EQ(out.length, 0);
}

TEST(ZipReader, AnswersEntryInfoInAnyOrderAndCutsLongNames) {
  TempFolder temp;
  // 2 + 300 + 4 = 306 bytes, longer than the 259 bytes the reader keeps of a name.
  const std::string long_name = "d/" + std::string(300, 'n') + ".txt";
  ZipEntrySpec stored;
  stored.name = "stored.bin";
  stored.data = "not packed";
  stored.deflate = false;
  stored.external_attributes = 0x81A40000;  // a writable Unix file
  std::string path = temp.File("reader.zip");
  WriteWholeFile(path, ZipBuilder()
                           .Folder("d/")
                           .File("d/a.txt", std::string(1000, 'a'))
                           .Entry(stored)
                           .File(long_name, "x")
                           .Build());
  std::unique_ptr<nx::ZipReader> reader = nx::ZipReader::Open(path.c_str());
  ASSERT_NE(reader, nullptr);

  struct Case {
    std::uint32_t index;
    const char* name;  // null: the long name cut to 259 bytes
    std::uint32_t attributes;
    std::uint32_t unpacked;
    std::uint32_t packed_low, packed_high;  // stored entries: the size itself
  };
  // Forward, backward (restarts from the first entry), the same index twice, skipping ahead.
  const Case cases[] = {
      {2, "stored.bin", 0x80, 10, 10, 10},
      {0, "d/", 0x91, 0, 0, 0},
      {0, "d/", 0x91, 0, 0, 0},
      {3, nullptr, 0xA1, 1, 1, 8},
      {1, "d/a.txt", 0xA1, 1000, 1, 50},
      {2, "stored.bin", 0x80, 10, 10, 10},
  };
  for (const Case& c : cases) {
    nx::ZipEntryInfo info;
    ASSERT_EQ(reader->EntryInfo(c.index, &info), nx::EntryStatus::kOk) << c.index;
    EXPECT_EQ(info.index, c.index);
    std::string expected = c.name ? c.name : long_name.substr(0, 259);
    EXPECT_EQ(std::string(info.name), expected) << c.index;
    EXPECT_EQ(info.attributes, c.attributes) << c.index;
    EXPECT_EQ(info.unpacked_size, c.unpacked) << c.index;
    // Packed sizes depend on the deflater, so only a range is checked. The 1000 identical bytes
    // must pack into 1 to 50 bytes and the one-byte file into 1 to 8, while the stored entry's
    // packed size equals its 10 bytes.
    EXPECT_GE(info.packed_size, c.packed_low) << c.index;
    EXPECT_LE(info.packed_size, c.packed_high) << c.index;
  }
  nx::ZipEntryInfo info;
  // Index 4 is one past the last of the four entries.
  EXPECT_EQ(reader->EntryInfo(4, &info), nx::EntryStatus::kPastEnd);
  EXPECT_EQ(reader->EntryInfo(1, &info), nx::EntryStatus::kOk);  // usable after the end
  EXPECT_STREQ(info.name, "d/a.txt");
}

}  // namespace
}  // namespace nxtest
