// CmdHoldProtectedFolder and CmdReleaseHeldFolder on real folders under a drive root.
//
// Wine (8, as on these machines) keeps no security descriptor of a file: it turns a list it is
// given into the host file's mode bits and reads back a list made from them (SYSTEM, the user,
// Everyone). So what the command gives the system is recorded on the way: the tests swap this
// program's import slots of SetSecurityInfo and CreateDirectoryW for recorders that pass each
// call on (or, to see a failure handled, answer it themselves). What the file system shows
// afterwards is checked as far as it can show it: Everyone's grant gone everywhere, the whole
// list where the file system keeps it.
//
// Links are planted from the host side (a link made from inside Wine is never made): Wine runs
// a host program named by its path on drive Z: (the host's root) as such, so the tests run the
// host's shell with `ln -s`. Wine gives no handle of a host program it starts; each command
// ends by making a marker folder, which the test waits for.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/wide_text.h"
#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

// ---- the host side ------------------------------------------------------------------------

// Waits for `done` to hold; the host program Wine started has no handle to wait on.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 6000; ++i) {  // a minute at most
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs `command` in the host's shell, in the host folder that is `folder` here.
void RunOnHost(const std::string& folder, const std::string& command) {
  static int count = 0;
  const std::string marker =
      "host-done-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
  std::string line = "sh -c \"" + command + "; mkdir " + marker + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.c_str(), &startup, &process))
      << "the host's shell cannot be started through drive Z:, error " << GetLastError();
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  const std::string marker_path = folder + "\\" + marker;
  ASSERT_TRUE(WaitFor([&] { return Exists(marker_path); })) << "the host never ran: " << command;
  RemoveDirectoryA(marker_path.c_str());
}

// A new folder directly under C:\, removed with everything in it (by the host's rm: Wine
// removes a link's target, not the link, when asked to remove the link).
//
// It grants Everyone nothing, so that what a folder in it shows of Everyone is that folder's
// own: Wine's SetSecurityInfo adds the inheritable entries of the folder above to the list it
// is given even when asked to protect it (Windows does not), and C:\ grants Everyone reading.
class DriveRootFolder {
 public:
  DriveRootFolder() {
    static int count = 0;
    name_ = "varnel-acl-test-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++count);
    path_ = "C:\\" + name_;
    PSECURITY_DESCRIPTOR closed = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &closed, nullptr));
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, closed, FALSE};
    EXPECT_TRUE(CreateDirectoryA(path_.c_str(), &attributes)) << path_;
    LocalFree(closed);
  }
  ~DriveRootFolder() {
    nxtest::CallCore(&CmdReleaseHeldFolder, {});
    RunOnHost("C:\\", "rm -rf " + name_);
    EXPECT_FALSE(Exists(path_)) << path_ << " is left";
  }
  DriveRootFolder(const DriveRootFolder&) = delete;
  DriveRootFolder& operator=(const DriveRootFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string At(const std::string& name) const { return path_ + "\\" + name; }
  // A link named `name` here, leading to `target` (relative to this folder).
  void Link(const std::string& name, const std::string& target) const {
    RunOnHost(path_, "ln -s " + target + " " + name);
  }

 private:
  std::string name_;
  std::string path_;
};

// ---- the descriptor the command must give -------------------------------------------------

struct Sid {
  explicit Sid(const char* text) { EXPECT_TRUE(ConvertStringSidToSidA(text, &sid)) << text; }
  ~Sid() { LocalFree(sid); }
  Sid(const Sid&) = delete;
  Sid& operator=(const Sid&) = delete;
  PSID sid = nullptr;
};

constexpr DWORD kFullControl = 0x001F01FF;  // FILE_ALL_ACCESS
constexpr DWORD kReadAndExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE
constexpr BYTE kInheritedBelow = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

std::string SidText(PSID sid) {
  char* text = nullptr;
  if (!sid || !ConvertSidToStringSidA(sid, &text)) return "(none)";
  std::string copy = text;
  LocalFree(text);
  return copy;
}

// Owner Administrators; exactly Administrators and SYSTEM full control and Users read and
// execute, in that order, each inherited by sub-folders and files and none inherited itself.
void ExpectProtectedList(PSID owner, PACL dacl) {
  Sid administrators("S-1-5-32-544"), system("S-1-5-18"), users("S-1-5-32-545");
  EXPECT_EQ(SidText(owner), "S-1-5-32-544") << "owner";
  ASSERT_NE(dacl, nullptr) << "no access list: open to all";
  struct Entry {
    PSID sid;
    DWORD mask;
  };
  const Entry expected[] = {
      {administrators.sid, kFullControl}, {system.sid, kFullControl}, {users.sid, kReadAndExecute}};
  ASSERT_EQ(dacl->AceCount, 3);
  for (DWORD i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Header.AceFlags, kInheritedBelow);
    EXPECT_EQ(allowed->Mask, expected[i].mask);
    EXPECT_EQ(SidText(&allowed->SidStart), SidText(expected[i].sid));
  }
}

// The list as the file system shows it, and whether Everyone is granted anything in it.
struct ShownList {
  std::string text;  // owner and list in the system's own notation
  bool everyone_granted = false;
  bool kept_owner_administrators = false;
  bool is_protected = false;
};

ShownList ShownListOf(const std::string& path) {
  ShownList shown;
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  DWORD status = GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT,
                                       OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                       &owner, nullptr, &dacl, nullptr, &sd);
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS)) << path;
  if (status != ERROR_SUCCESS) return shown;
  char* text = nullptr;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
          sd, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text,
          nullptr)) {
    shown.text = text;
    LocalFree(text);
  }
  Sid everyone("S-1-1-0");
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
        EqualSid(&allowed->SidStart, everyone.sid) && allowed->Mask != 0) {
      shown.everyone_granted = true;
    }
  }
  shown.kept_owner_administrators = SidText(owner) == "S-1-5-32-544";
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd, &control, &revision);
  shown.is_protected = (control & SE_DACL_PROTECTED) != 0;
  LocalFree(sd);
  return shown;
}

// ---- recording what the command gives the system -----------------------------------------

struct Identity {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const Identity& o) const {
    return volume == o.volume && high == o.high && low == o.low;
  }
};

Identity IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(handle, &info)) return {};
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

Identity IdentityOf(const std::string& path) {
  HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Identity identity = IdentityOf(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return identity;
}

std::vector<BYTE> CopyOf(PSID sid) {
  if (!sid) return {};
  auto* bytes = static_cast<BYTE*>(sid);
  return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

std::vector<BYTE> CopyOf(PACL acl) {
  if (!acl) return {};
  auto* bytes = reinterpret_cast<BYTE*>(acl);
  return std::vector<BYTE>(bytes, bytes + acl->AclSize);
}

PSID AsSid(std::vector<BYTE>& bytes) { return bytes.empty() ? nullptr : bytes.data(); }
PACL AsAcl(std::vector<BYTE>& bytes) {
  return bytes.empty() ? nullptr : reinterpret_cast<PACL>(bytes.data());
}

struct SecurityCall {
  Identity target;
  SECURITY_INFORMATION what;
  std::vector<BYTE> owner, dacl;
};

struct CreateCall {
  std::string path;
  bool with_descriptor;
  SECURITY_DESCRIPTOR_CONTROL control;
  std::vector<BYTE> owner, dacl;
};

struct Recording {
  std::vector<SecurityCall> security_calls;
  std::vector<CreateCall> create_calls;
  DWORD answer_security_with = ERROR_SUCCESS;  // any other: the recorder answers, not the system
};
Recording* g_recording = nullptr;

using SetSecurityInfoFn = decltype(&SetSecurityInfo);
using CreateDirectoryFn = decltype(&CreateDirectoryW);
SetSecurityInfoFn g_real_set_security = nullptr;
CreateDirectoryFn g_real_create_directory = nullptr;

DWORD WINAPI RecordSetSecurityInfo(HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION what,
                                   PSID owner, PSID group, PACL dacl, PACL sacl) {
  g_recording->security_calls.push_back({IdentityOf(handle), what, CopyOf(owner), CopyOf(dacl)});
  if (g_recording->answer_security_with != ERROR_SUCCESS) {
    return g_recording->answer_security_with;
  }
  return g_real_set_security(handle, type, what, owner, group, dacl, sacl);
}

BOOL WINAPI RecordCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes) {
  CreateCall call = {Narrow(path), false, 0, {}, {}};
  if (attributes && attributes->lpSecurityDescriptor) {
    PSECURITY_DESCRIPTOR sd = attributes->lpSecurityDescriptor;
    call.with_descriptor = true;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &call.control, &revision);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL defaulted = FALSE, present = FALSE;
    GetSecurityDescriptorOwner(sd, &owner, &defaulted);
    GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    call.owner = CopyOf(owner);
    call.dacl = CopyOf(present ? dacl : nullptr);
  }
  g_recording->create_calls.push_back(std::move(call));
  return g_real_create_directory(path, attributes);
}

// Points every import slot of this program bound to `original` at `replacement` while it lives.
class ImportSwap {
 public:
  ImportSwap(void* original, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
    for (; module->Name != 0; ++module) {
      auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
      for (; slot->u1.Function != 0; ++slot) {
        if (slot->u1.Function != reinterpret_cast<ULONG_PTR>(original)) continue;
        Write(slot, reinterpret_cast<ULONG_PTR>(replacement));
        swapped_.push_back({slot, reinterpret_cast<ULONG_PTR>(original)});
      }
    }
  }
  ~ImportSwap() {
    for (const auto& [slot, original] : swapped_) Write(slot, original);
  }
  ImportSwap(const ImportSwap&) = delete;
  ImportSwap& operator=(const ImportSwap&) = delete;
  bool Swapped() const { return !swapped_.empty(); }

 private:
  static void Write(IMAGE_THUNK_DATA* slot, ULONG_PTR value) {
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    slot->u1.Function = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
  }
  std::vector<std::pair<IMAGE_THUNK_DATA*, ULONG_PTR>> swapped_;
};

template <typename Fn>
Fn SystemFunction(const char* module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name)));
}

class HoldProtectedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_real_set_security = SystemFunction<SetSecurityInfoFn>("advapi32.dll", "SetSecurityInfo");
    g_real_create_directory = SystemFunction<CreateDirectoryFn>("kernel32.dll", "CreateDirectoryW");
    ASSERT_NE(g_real_set_security, nullptr);
    ASSERT_NE(g_real_create_directory, nullptr);
    g_recording = &recording_;
    swaps_.emplace_back(std::make_unique<ImportSwap>(
        reinterpret_cast<void*>(g_real_set_security),
        reinterpret_cast<void*>(&RecordSetSecurityInfo)));
    swaps_.emplace_back(std::make_unique<ImportSwap>(
        reinterpret_cast<void*>(g_real_create_directory),
        reinterpret_cast<void*>(&RecordCreateDirectory)));
    // Without the swap the recorders would see nothing, and "no call" would prove nothing.
    for (const auto& swap : swaps_) ASSERT_TRUE(swap->Swapped());
  }
  void TearDown() override {
    swaps_.clear();
    g_recording = nullptr;
  }

  static ArgSlot Hold(const std::string& path) {
    return nxtest::CallCore(&CmdHoldProtectedFolder, {ArgSlot::Text(path.c_str())});
  }
  static ArgSlot Release() { return nxtest::CallCore(&CmdReleaseHeldFolder, {}); }

  // The one SetSecurityInfo call the command made, on the folder at `path`, set owner and
  // protected list in one go.
  void ExpectProtectedThroughOneCall(const std::string& path) {
    ASSERT_EQ(recording_.security_calls.size(), 1u);
    SecurityCall& call = recording_.security_calls[0];
    EXPECT_TRUE(call.target == IdentityOf(path)) << "the handle is not of " << path;
    EXPECT_EQ(call.what, static_cast<SECURITY_INFORMATION>(OWNER_SECURITY_INFORMATION |
                                                           DACL_SECURITY_INFORMATION |
                                                           PROTECTED_DACL_SECURITY_INFORMATION));
    ExpectProtectedList(AsSid(call.owner), AsAcl(call.dacl));
  }

  Recording recording_;
  std::vector<std::unique_ptr<ImportSwap>> swaps_;
};

// Can `path` be renamed now? Renamed back when it could.
bool CanRename(const std::string& path, DWORD* error = nullptr) {
  const std::string moved = path + "-moved";
  if (!MoveFileA(path.c_str(), moved.c_str())) {
    if (error) *error = GetLastError();
    return false;
  }
  EXPECT_TRUE(MoveFileA(moved.c_str(), path.c_str()));
  return true;
}

// ---- creating, protecting and holding -----------------------------------------------------

TEST_F(HoldProtectedFolderTest, AMissingFolderIsCreatedWithTheProtectedListFromTheStart) {
  for (const char* ending : {"\\", ""}) {
    SCOPED_TRACE(std::string("path ending \"") + ending + "\"");
    DriveRootFolder root;
    const std::string folder = root.At("Varnelweis");
    const std::string path = folder + ending;

    recording_ = {};
    ArgSlot result = Hold(path);
    EXPECT_EQ(result.low, 1u);
    EXPECT_EQ(result.kind, kKindLogical);
    ASSERT_EQ(recording_.create_calls.size(), 1u);
    CreateCall& created = recording_.create_calls[0];
    EXPECT_EQ(created.path, folder);
    ASSERT_TRUE(created.with_descriptor) << "created open to whoever may write the folder above";
    EXPECT_TRUE(created.control & SE_DACL_PROTECTED) << "inherits from the folder above";
    ExpectProtectedList(AsSid(created.owner), AsAcl(created.dacl));
    ExpectProtectedThroughOneCall(folder);

    // What comes next: the suite is unpacked into it.
    nxtest::WriteWholeFile(folder + "\\VarnelAnq.exe", "MZ");
    EXPECT_EQ(nxtest::ReadWholeFile(folder + "\\VarnelAnq.exe"), "MZ");
    EXPECT_FALSE(ShownListOf(folder).everyone_granted) << ShownListOf(folder).text;
  }
}

TEST_F(HoldProtectedFolderTest, AnExistingFolderGetsTheListWhoeverMadeIt) {
  DriveRootFolder root;
  const std::string folder = root.At("Varnelweis");
  // Made earlier by someone else, open to everyone, with a file in it.
  PSECURITY_DESCRIPTOR open_to_all = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      "D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open_to_all, nullptr));
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, open_to_all, FALSE};
  ASSERT_TRUE(g_real_create_directory(Wide(folder).c_str(), &attributes));
  LocalFree(open_to_all);
  nxtest::WriteWholeFile(folder + "\\earlier.txt", "kept");
  ASSERT_TRUE(ShownListOf(folder).everyone_granted) << ShownListOf(folder).text;

  recording_ = {};
  EXPECT_EQ(Hold(folder + "\\").low, 1u);
  EXPECT_TRUE(recording_.create_calls.empty());
  ExpectProtectedThroughOneCall(folder);
  EXPECT_FALSE(ShownListOf(folder).everyone_granted) << ShownListOf(folder).text;
  EXPECT_EQ(nxtest::ReadWholeFile(folder + "\\earlier.txt"), "kept");
}

// Where the file system keeps what it is given (Windows; not Wine 8), the list reads back as set.
TEST_F(HoldProtectedFolderTest, WhereTheFileSystemKeepsTheListItReadsBackAsSet) {
  DriveRootFolder root;
  {
    // Whether this file system keeps a list at all, asked without the command.
    const std::string probe = root.At("probe");
    PSECURITY_DESCRIPTOR kept = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", SDDL_REVISION_1, &kept, nullptr));
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, kept, FALSE};
    ASSERT_TRUE(g_real_create_directory(Wide(probe).c_str(), &attributes));
    LocalFree(kept);
    ShownList shown = ShownListOf(probe);
    if (!shown.kept_owner_administrators || !shown.is_protected) {
      GTEST_SKIP() << "this file system keeps no list (it shows " << shown.text << ")";
    }
  }
  const std::string folder = root.At("Varnelweis");
  ASSERT_EQ(Hold(folder + "\\").low, 1u);
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT,
                                  OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                  nullptr, &dacl, nullptr, &sd),
            static_cast<DWORD>(ERROR_SUCCESS));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd, &control, &revision);
  EXPECT_TRUE(control & SE_DACL_PROTECTED);
  ExpectProtectedList(owner, dacl);
  LocalFree(sd);
}

TEST_F(HoldProtectedFolderTest, AHeldFolderCannotBeRenamedOrRemovedUntilReleased) {
  DriveRootFolder root;
  const std::string folder = root.At("Varnelweis");
  ASSERT_EQ(Hold(folder + "\\").low, 1u);
  DWORD error = 0;
  EXPECT_FALSE(CanRename(folder, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  EXPECT_TRUE(Exists(folder));

  ArgSlot released = Release();
  EXPECT_EQ(released.low, 1u);
  EXPECT_EQ(released.kind, kKindLogical);
  EXPECT_TRUE(CanRename(folder));
  SetLastError(0);
  EXPECT_EQ(Release().low, 0u) << "nothing is held any more";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
}

TEST_F(HoldProtectedFolderTest, EachCallLetsGoOfTheFolderHeldBefore) {
  DriveRootFolder root;
  const std::string first = root.At("First");
  const std::string second = root.At("Second");
  nxtest::WriteWholeFile(root.At("file"), "x");
  ASSERT_EQ(Hold(first).low, 1u);
  ASSERT_EQ(Hold(second).low, 1u);
  EXPECT_TRUE(CanRename(first));
  EXPECT_FALSE(CanRename(second));
  // A call that fails lets go as well.
  EXPECT_EQ(Hold(root.At("file")).low, 0u);
  EXPECT_TRUE(CanRename(second));
  EXPECT_EQ(Release().low, 0u);
}

// ---- what is no folder of its own ---------------------------------------------------------

struct RefusedCase {
  const char* label;
  // Prepares the root; the command is then called on "<root>\Varnelweis\".
  std::function<void(const DriveRootFolder&)> prepare;
  std::vector<DWORD> expected_errors;  // the one the platform gives
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.label;
}

class RefusedPathTest : public HoldProtectedFolderTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

// A folder elsewhere that a link may lead to: open to everyone, with a file in it.
void MakeTarget(const DriveRootFolder& root) {
  PSECURITY_DESCRIPTOR open_to_all = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      "D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open_to_all, nullptr));
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, open_to_all, FALSE};
  ASSERT_TRUE(g_real_create_directory(Wide(root.At("target")).c_str(), &attributes));
  LocalFree(open_to_all);
  nxtest::WriteWholeFile(root.At("target\\theirs.txt"), "theirs");
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

TEST_P(RefusedPathTest, FailsWithItsCodeAndChangesNothing) {
  const RefusedCase& c = GetParam();
  DriveRootFolder root;
  c.prepare(root);
  if (HasFatalFailure()) return;
  const bool has_target = Exists(root.At("target"));
  const ShownList target_before = has_target ? ShownListOf(root.At("target")) : ShownList();
  const std::vector<std::string> root_before = Listing(root.Path());

  recording_ = {};
  SetLastError(0);
  ArgSlot result = Hold(root.At("Varnelweis\\"));
  DWORD error = GetLastError();
  EXPECT_EQ(result.low, 0u);
  EXPECT_EQ(result.kind, kKindLogical);
  EXPECT_TRUE(std::count(c.expected_errors.begin(), c.expected_errors.end(), error))
      << "error " << error;
  EXPECT_TRUE(recording_.security_calls.empty()) << "a list was set";
  EXPECT_EQ(Release().low, 0u) << "something is held";
  EXPECT_EQ(Listing(root.Path()), root_before);
  if (has_target) {
    EXPECT_EQ(ShownListOf(root.At("target")).text, target_before.text);
    EXPECT_EQ(Listing(root.At("target")), std::vector<std::string>{"theirs.txt"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPathTest,
    ::testing::Values(
        RefusedCase{"LinkToAFolder",
                    [](const DriveRootFolder& root) {
                      MakeTarget(root);
                      root.Link("Varnelweis", "target");
                      ASSERT_TRUE(GetFileAttributesA(root.At("Varnelweis").c_str()) &
                                  FILE_ATTRIBUTE_REPARSE_POINT);
                    },
                    {ERROR_CANT_ACCESS_FILE}},
        RefusedCase{"LinkToAFile",
                    [](const DriveRootFolder& root) {
                      MakeTarget(root);
                      root.Link("Varnelweis", "target/theirs.txt");
                    },
                    // Wine shows a host link to a file as that file, not as a link.
                    {ERROR_CANT_ACCESS_FILE, ERROR_DIRECTORY}},
        RefusedCase{"LinkLeadingNowhere",
                    [](const DriveRootFolder& root) {
                      // Nothing may come into being where it leads ("gone" in the listing).
                      root.Link("Varnelweis", "gone");
                    },
                    {ERROR_CANT_ACCESS_FILE}},
        RefusedCase{"AFile",
                    [](const DriveRootFolder& root) {
                      nxtest::WriteWholeFile(root.At("Varnelweis"), "a file");
                    },
                    {ERROR_DIRECTORY}},
        RefusedCase{"MissingParent",
                    [](const DriveRootFolder& root) {
                      // The command is asked for <root>\Varnelweis\ with no root.
                      ASSERT_TRUE(RemoveDirectoryA(root.Path().c_str()));
                    },
                    {ERROR_PATH_NOT_FOUND}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- failures of the system ---------------------------------------------------------------

// The owner is part of the protection: a list without it could be rewritten by whoever owns
// the folder. So when the system refuses the owner there is no second try with the list alone.
TEST_F(HoldProtectedFolderTest, AnOwnerTheSystemRefusesFailsTheCommandAndHoldsNothing) {
  DriveRootFolder root;
  const std::string folder = root.At("Varnelweis");
  ASSERT_TRUE(g_real_create_directory(Wide(folder).c_str(), nullptr));
  recording_.answer_security_with = ERROR_INVALID_OWNER;

  SetLastError(0);
  EXPECT_EQ(Hold(folder + "\\").low, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_OWNER));
  ASSERT_EQ(recording_.security_calls.size(), 1u) << "a second try without the owner";
  EXPECT_TRUE(recording_.security_calls[0].what & OWNER_SECURITY_INFORMATION);
  EXPECT_EQ(Release().low, 0u);
  EXPECT_TRUE(CanRename(folder));
}

}  // namespace
}  // namespace nx
