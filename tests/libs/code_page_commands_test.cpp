// The commands that hand texts to Windows, with texts that code page 936 cannot carry or on a
// system whose ANSI code page is not 936: what reaches the registry, a message box, the file
// system and the shell is read back through the wide functions and must be the text itself.
// Built twice, run under code page 936 and under 1252 (see wide_names.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/gates.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/libs/wide_names.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_watch.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

using nxtest::kWideNames;
using nxtest::WideName;

// The names of these tests: the program's own Chinese texts, and the ones 936 lacks.
std::vector<WideName> AllNames() {
  std::vector<WideName> names = {{"chinese", "Varnel卫士 安装", L"Varnel卫士 安装"}};
  names.insert(names.end(), std::begin(kWideNames), std::end(kWideNames));
  return names;
}

// ---- the registry ---------------------------------------------------------------------------

constexpr wchar_t kWideTestKey[] = L"Software\\NxLibsCodePage";
constexpr char kTestKey[] = "Software\\NxLibsCodePage";

class RegistryKeyCleanup {
 public:
  RegistryKeyCleanup() { RegDeleteTreeW(HKEY_CURRENT_USER, kWideTestKey); }
  ~RegistryKeyCleanup() { RegDeleteTreeW(HKEY_CURRENT_USER, kWideTestKey); }
};

struct WideValue {
  std::wstring name;
  DWORD type;
  std::string data;
  bool operator==(const WideValue&) const = default;
};

void PrintTo(const WideValue& v, std::ostream* os) {
  *os << "type " << v.type << ", " << v.data.size() << " bytes";
}

// Every value of the key under HKEY_CURRENT_USER, as the registry keeps it, in its order; empty
// when the key cannot be opened.
std::vector<WideValue> WideValuesOf(const std::wstring& subkey) {
  std::vector<WideValue> values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256] = {};
    DWORD name_size = 256, type = 0, data_size = 0;
    if (RegEnumValueW(key, index, name, &name_size, nullptr, &type, nullptr, &data_size) !=
        ERROR_SUCCESS)
      break;
    WideValue value{std::wstring(name, name_size), type, std::string(data_size, '\0')};
    RegQueryValueExW(key, value.name.c_str(), nullptr, &value.type,
                     reinterpret_cast<BYTE*>(value.data.data()), &data_size);
    value.data.resize(data_size);
    values.push_back(std::move(value));
  }
  RegCloseKey(key);
  return values;
}

// A REG_SZ's bytes: the UTF-16 text and its terminator.
std::string Utf16Bytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()),
                     (text.size() + 1) * sizeof(wchar_t));
}

TEST(WriteRegistryValueInUtf16, KeyNameAndTextReadBackExactlyThroughTheWideFunctions) {
  for (const WideName& n : AllNames()) {
    SCOPED_TRACE(n.label);
    RegistryKeyCleanup cleanup;
    // The key, the value's name and its text are all the same text.
    const std::string path = std::string(kTestKey) + "\\" + n.text + "\\" + n.text;
    ArgSlot result =
        nxtest::CallCore(&CmdWriteRegistryValue,
                         {ArgSlot::Int(3), ArgSlot::Text(path.c_str()), ArgSlot::Text(n.text)});
    EXPECT_EQ(result.low, 1u);
    const std::vector<WideValue> values = WideValuesOf(std::wstring(kWideTestKey) + L"\\" + n.wide);
    ASSERT_EQ(values.size(), 1u) << "no key of that name, or another value";
    EXPECT_EQ(values[0], (WideValue{n.wide, REG_SZ, Utf16Bytes(n.wide)}));
  }
}

// The backup records the key as the registry keeps it and the restore puts back exactly that:
// names and texts that the ANSI code page cannot carry come back as they were.
TEST(RegistryBackupInUtf16, AKeyNamedInAnyScriptComesBackValueForValue) {
  RegistryKeyCleanup cleanup;
  const std::wstring wide_key = std::wstring(kWideTestKey) + L"\\" + kWideNames[1].wide;
  const std::string key = std::string(kTestKey) + "\\" + kWideNames[1].text;
  auto put = [&](const std::wstring& name, const std::wstring& text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const std::string bytes = Utf16Bytes(text);
    RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(k);
  };
  for (const WideName& n : kWideNames) put(n.wide, std::wstring(L"值 ") + n.wide);
  put(L"DisplayName", L"Varnel卫士");
  const std::vector<WideValue> before = WideValuesOf(wide_key);
  ASSERT_EQ(before.size(), std::size(kWideNames) + 1);

  EXPECT_EQ(
      nxtest::CallCore(&CmdBackUpRegistryKey, {ArgSlot::Int(3), ArgSlot::Text(key.c_str())}).low,
      1u);
  // What a failed install may leave: values overwritten, one gone, one added.
  put(kWideNames[0].wide, L"changed");
  put(L"DisplayName", L"Varnel卫士 V2");
  put(L"Ελένη 2", L"new");
  RegDeleteKeyValueW(HKEY_CURRENT_USER, wide_key.c_str(), kWideNames[2].wide);
  ASSERT_NE(WideValuesOf(wide_key), before);

  EXPECT_EQ(nxtest::CallCore(&CmdRestoreRegistryKey, {}).low, 1u);
  EXPECT_EQ(WideValuesOf(wide_key), before);
}

// ---- the message box --------------------------------------------------------------------------

std::wstring WideWindowText(HWND window) {
  wchar_t text[512] = {};
  int n = GetWindowTextW(window, text, 512);
  return std::wstring(text, n > 0 ? n : 0);
}

// The message: the box's static control with the longest text (the icon's has none).
std::wstring WideMessageText(HWND box) {
  std::wstring message;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[32] = {};
    GetClassNameW(child, class_name, 32);
    if (lstrcmpiW(class_name, L"Static") != 0) continue;
    std::wstring text = WideWindowText(child);
    if (text.size() > message.size()) message = text;
  }
  return message;
}

TEST(MessageBoxInUtf16, CaptionAndMessageAreShownAsTheyAre) {
  struct Case {
    const char* label;
    ArgSlot caption;  // omitted: the default caption
    const char* text;
    const wchar_t* shown_caption;
    const wchar_t* shown_text;
  };
  const Case cases[] = {
      {"chinese", ArgSlot::Text("提示"), "请先输入安装地址", L"提示", L"请先输入安装地址"},
      {"defaultCaption", ArgSlot::None(), "安装完成", L"信息：", L"安装完成"},
      {"otherScripts", ArgSlot::Text("Ελένη 𠀀"), "김민준 𠀀 安装", L"Ελένη 𠀀", L"김민준 𠀀 安装"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::wstring caption, text;
    nxtest::DialogWatch watch([&](HWND box) {
      caption = WideWindowText(box);
      text = WideMessageText(box);
      if (!nxtest::PressDialogButton(box, IDOK)) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    nxtest::CallCore(&CmdMessageBox, {ArgSlot::Text(c.text), ArgSlot::Int(MB_OK), c.caption});
    ASSERT_TRUE(watch.Finish()) << "no message box appeared";
    EXPECT_EQ(caption, std::wstring(c.shown_caption));
    EXPECT_EQ(text, std::wstring(c.shown_text));
  }
}

// ---- files -------------------------------------------------------------------------------------

// The write and delete commands in a folder named in each script, on a file named in it too.
// Writing over an existing file removes it through a handle checked not to be a link (the
// name the handle opened, compared with the one asked for): it must recognise the name.
TEST(FileCommandsInUtf16, WriteReplaceAndDeleteAFileNamedInAnyScript) {
  std::vector<WideName> names = AllNames();
  // A name whose last byte is 0x5C, the second byte of "嘰": the name is not cut there.
  names.push_back({"secondByte5C", "安装嘰", L"安装嘰"});
  for (const WideName& n : names) {
    SCOPED_TRACE(n.label);
    nxtest::WideTempFolder temp;
    const std::wstring folder = temp.WidePath() + L"\\" + n.wide;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::string path = temp.Path() + "\\" + n.text + "\\" + n.text;
    nxtest::ByteArray first("first"), second("second");

    EXPECT_EQ(nxtest::CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), first.Slot()}).low, 1u);
    EXPECT_EQ(nxtest::WideListing(folder), std::vector<std::wstring>{n.wide});
    EXPECT_EQ(nxtest::WideReadFile(folder + L"\\" + n.wide), "first");

    EXPECT_EQ(nxtest::CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), second.Slot()}).low, 1u)
        << "the existing file was not replaced";
    EXPECT_EQ(nxtest::WideListing(folder), std::vector<std::wstring>{n.wide});
    EXPECT_EQ(nxtest::WideReadFile(folder + L"\\" + n.wide), "second");

    EXPECT_EQ(nxtest::CallCore(&CmdDeleteFile, {ArgSlot::Text(path.c_str())}).low, 1u);
    EXPECT_TRUE(nxtest::WideListing(folder).empty());
  }
}

// ---- the shell ---------------------------------------------------------------------------------

constexpr std::int32_t kOsUiPosition = 3;

// The probe's report: its program file, its current folder, its arguments.
std::vector<std::wstring> ReadProbeReport(const std::wstring& path) {
  const std::string bytes = nxtest::WideReadFile(path);
  std::vector<std::wstring> lines;
  if (bytes == "<missing>") return lines;
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(text.size() * 2),
            reinterpret_cast<char*>(text.data()));
  for (std::size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(ShellVerbInUtf16, StartsAProgramInAFolderNamedInAnyScriptWithItsFolderAndArguments) {
  nxtest::WideTempFolder temp;
  const std::wstring name =
      std::wstring(kWideNames[0].wide) + L" " + kWideNames[1].wide + kWideNames[2].wide;
  const std::string name_text =
      std::string(kWideNames[0].text) + " " + kWideNames[1].text + kWideNames[2].text;
  const std::wstring folder = temp.WidePath() + L"\\" + name;
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring probe = folder + L"\\探针 " + kWideNames[2].wide + L".exe";
  const std::wstring probe_source = nx::Wide(nxtest::TestBinFolder() + "\\nx_wide_shell_probe.exe");
  ASSERT_TRUE(CopyFileW(probe_source.c_str(), probe.c_str(), FALSE));
  const std::wstring work = temp.WidePath() + L"\\work " + kWideNames[1].wide;
  ASSERT_TRUE(CreateDirectoryW(work.c_str(), nullptr));
  const std::wstring report = temp.WidePath() + L"\\report.txt";
  SetEnvironmentVariableW(L"NX_SHELL_PROBE_OUT", report.c_str());

  const std::string probe_text =
      temp.Path() + "\\" + name_text + "\\探针 " + kWideNames[2].text + ".exe";
  const std::string work_text = temp.Path() + "\\work " + kWideNames[1].text;
  const std::string parameters = std::string(kWideNames[0].text) + " 安装 " + kWideNames[2].text;
  ArgSlot args[5] = {ArgSlot::Int(4), ArgSlot::Text(probe_text.c_str()),
                     ArgSlot::Text(parameters.c_str()), ArgSlot::Text(work_text.c_str()),
                     ArgSlot::Int(2)};
  ArgSlot result = nx::Gates().CallLibraryCommand(kOsUiPosition, &CmdRunShellVerb, 5, args);
  EXPECT_EQ(result.low, 1u) << "not started; error " << GetLastError();
  std::vector<std::wstring> lines;
  nxtest::WaitUntil([&] { return (lines = ReadProbeReport(report)).size() == 3; }, 20000);
  SetEnvironmentVariableW(L"NX_SHELL_PROBE_OUT", nullptr);
  ASSERT_EQ(lines.size(), 3u) << "the probe never ran";
  EXPECT_EQ(CompareStringOrdinal(lines[0].c_str(), -1, probe.c_str(), -1, TRUE), CSTR_EQUAL)
      << "another program file";
  EXPECT_EQ(CompareStringOrdinal(lines[1].c_str(), -1, work.c_str(), -1, TRUE), CSTR_EQUAL)
      << "another working folder";
  EXPECT_EQ(lines[2], std::wstring(kWideNames[0].wide) + L" 安装 " + kWideNames[2].wide);
}

}  // namespace
}  // namespace nx
