// The install log file: the account saved as UTF-8 with a byte-order mark and CR LF lines, so
// that it reads the same on any system, and saved into a temporary folder of any name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "installer/install_log.h"
#include "installer/log_file_text.h"
#include "runtime/core/wide_text.h"
#include "tests/installer/install_log_file.h"
#include "tests/support/test_paths.h"

namespace installer {
namespace {

std::string Bytes(const char8_t* utf8) {
  return reinterpret_cast<const char*>(utf8);
}

TEST(Utf8FromUtf16, EncodesEveryCharacterAndReplacesALoneSurrogate) {
  const struct {
    const char* label;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"nothing", u"", ""},
      {"ASCII and line ends", u"A z\r\n", "A z\r\n"},
      {"two bytes", u"\u00E9\u0141", "\xC3\xA9\xC5\x81"},
      {"three bytes", u"\u536B\uFFFD", "\xE5\x8D\xAB\xEF\xBF\xBD"},
      {"the last of three bytes", u"\uFFFF", "\xEF\xBF\xBF"},
      {"a pair: four bytes", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"a high surrogate alone", std::u16string(u"\xD83Dx", 2), "\xEF\xBF\xBDx"},
      {"a low surrogate alone", std::u16string(u"\xDE00", 1), "\xEF\xBF\xBD"},
      {"a high surrogate at the end", std::u16string(u"a\xD83D", 2), "a\xEF\xBF\xBD"},
      {"a pair the wrong way round", std::u16string(u"\xDE00\xD83D", 2),
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.label;
  }
}

TEST(LogFileBytes, AreTheAccountInUtf8AfterAByteOrderMark) {
  EXPECT_EQ(LogFileBytes(""), "\xEF\xBB\xBF");
  // "卫士" in code page 936, "Ł" a four-byte GB18030 character, and the euro sign as code page
  // 936 writes it (0x80).
  EXPECT_EQ(LogFileBytes("\xCE\xC0\xCA\xBF\r\n\x81\x30\x91\x39 \x80"),
            Bytes(u8"\uFEFF卫士\r\nŁ €"));
}

// A temporary folder set for as long as the object lives, by its wide name.
class WideTemporaryFolder {
 public:
  explicit WideTemporaryFolder(const std::wstring& folder)
      : tmp_(Variable(L"TMP")), temp_(Variable(L"TEMP")) {
    SetEnvironmentVariableW(L"TMP", folder.c_str());
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
  }
  ~WideTemporaryFolder() {
    SetEnvironmentVariableW(L"TMP", tmp_.empty() ? nullptr : tmp_.c_str());
    SetEnvironmentVariableW(L"TEMP", temp_.empty() ? nullptr : temp_.c_str());
  }
  WideTemporaryFolder(const WideTemporaryFolder&) = delete;
  WideTemporaryFolder& operator=(const WideTemporaryFolder&) = delete;

 private:
  static std::wstring Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
  }
  std::wstring tmp_, temp_;
};

TEST(InstallLogFile, IsUtf8WithAByteOrderMarkAndCrLfLines) {
  nxtest::TempFolder temp;
  WideTemporaryFolder setting(nx::Wide(temp.Path()) + L"\\");
  InstallLog log;
  log.Begin("D:\\软件\\Łukasz\\");
  log.Line("安装完成");
  ASSERT_TRUE(log.Save());
  EXPECT_EQ(nxtest::InstallLogBytes(temp.File("VarnelSetup.log")),
            Bytes(u8"\uFEFFVarnel卫士 安装日志\r\n安装目录：D:\\软件\\Łukasz\\\r\n安装完成\r\n"));
}

// GetTempPath's folder is named with characters code page 936 does not have: the log goes
// there all the same, and the path it is named by is that folder's.
TEST(InstallLogFile, GoesIntoATemporaryFolderOfAnyName) {
  nxtest::TempFolder temp;
  const std::wstring folder = nx::Wide(temp.Path()) + L"\\Łukasz 😀";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring file = folder + L"\\VarnelSetup.log";
  {
    WideTemporaryFolder setting(folder + L"\\");
    InstallLog log;
    log.Begin("D:\\Varnel\\");
    log.Line("安装完成");
    EXPECT_TRUE(log.Save());
    EXPECT_EQ(log.Path(), temp.Path() + "\\Łukasz 😀\\VarnelSetup.log");
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(nxtest::ReadInstallLog(nx::Narrow(file)),
              "Varnel卫士 安装日志\r\n安装目录：D:\\Varnel\\\r\n安装完成\r\n");
  }
  // The folder's name is beyond the narrow functions that clear the temporary folder away.
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace installer
