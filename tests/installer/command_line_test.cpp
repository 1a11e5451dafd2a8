// The installer's command line as deployment tools write it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "installer/command_line.h"

namespace installer {
namespace {

struct Expected {
  bool any = true;
  bool silent = false;
  bool help = false;
  std::optional<std::string> folder;
  std::optional<std::string> log_path;
  std::string unknown;
};

void ExpectArguments(const char* line, const Expected& e) {
  SCOPED_TRACE(line);
  const InstallerArguments a = ParseInstallerArguments(line);
  EXPECT_EQ(a.any, e.any);
  EXPECT_EQ(a.silent, e.silent);
  EXPECT_EQ(a.help, e.help);
  EXPECT_EQ(a.folder, e.folder);
  EXPECT_EQ(a.log_path, e.log_path);
  EXPECT_EQ(a.unknown, e.unknown);
}

TEST(InstallerCommandLine, NothingAfterTheProgramsNameIsNoCommandLine) {
  for (const char* line : {"VarnelSetup.exe", "\"C:\\下载 目录\\VarnelSetup.exe\"",
                           "\"C:\\a b\\VarnelSetup.exe\"   ", "C:\\x\\VarnelSetup.exe\t", ""}) {
    ExpectArguments(line, {.any = false});
  }
}

TEST(InstallerCommandLine, SwitchesAreReadWithoutRegardToCase) {
  ExpectArguments("VarnelSetup.exe /S", {.silent = true});
  ExpectArguments("VarnelSetup.exe /s", {.silent = true});
  ExpectArguments("\"C:\\a b\\VarnelSetup.exe\" /?", {.help = true});
  ExpectArguments("VarnelSetup.exe /log=C:\\x.log /S",
                  {.silent = true, .log_path = "C:\\x.log"});
  ExpectArguments("VarnelSetup.exe /S /d=C:\\Varnel\\", {.silent = true, .folder = "C:\\Varnel\\"});
}

// The folder is the last argument and runs to the end of the line: spaces, double-byte
// characters (whose second byte may be 0x5C, as in "淺"), even what looks like a switch.
TEST(InstallerCommandLine, TheFolderTakesTheRestOfTheLineUnquoted) {
  ExpectArguments("VarnelSetup.exe /S /D=C:\\软件 目录\\",
                  {.silent = true, .folder = "C:\\软件 目录\\"});
  ExpectArguments("VarnelSetup.exe /D=C:\\淺水\\a  b /S",
                  {.folder = "C:\\淺水\\a  b /S"});
  ExpectArguments("VarnelSetup.exe /S /D=C:\\Program Files\\   ",
                  {.silent = true, .folder = "C:\\Program Files\\"});
  ExpectArguments("VarnelSetup.exe /D=", {.folder = ""});
  // Quoted as a whole, as some tools write every argument.
  ExpectArguments("VarnelSetup.exe \"/D=C:\\a b\\\" /S", {.silent = true, .folder = "C:\\a b\\"});
}

TEST(InstallerCommandLine, QuotesGroupSpacesAndABackslashBeforeAQuoteStays) {
  ExpectArguments("VarnelSetup.exe \"/LOG=C:\\my logs\\setup.log\" /S",
                  {.silent = true, .log_path = "C:\\my logs\\setup.log"});
  ExpectArguments("VarnelSetup.exe /LOG=\"C:\\日志 目录\\\" /S",
                  {.silent = true, .log_path = "C:\\日志 目录\\"});
  ExpectArguments("VarnelSetup.exe\t/S\t\t/LOG=a.log", {.silent = true, .log_path = "a.log"});
}

// The first argument not understood is kept for the notice; the others are still read.
TEST(InstallerCommandLine, AnArgumentNotUnderstoodIsNamed) {
  ExpectArguments("VarnelSetup.exe /silent", {.unknown = "/silent"});
  ExpectArguments("VarnelSetup.exe /S /X /Y", {.silent = true, .unknown = "/X"});
  ExpectArguments("VarnelSetup.exe -S", {.unknown = "-S"});
  ExpectArguments("VarnelSetup.exe /SS", {.unknown = "/SS"});
  ExpectArguments("VarnelSetup.exe /LOG= /S", {.silent = true, .unknown = "/LOG="});
  ExpectArguments("VarnelSetup.exe C:\\Varnel\\", {.unknown = "C:\\Varnel\\"});
  ExpectArguments("VarnelSetup.exe /D", {.unknown = "/D"});
}

}  // namespace
}  // namespace installer
