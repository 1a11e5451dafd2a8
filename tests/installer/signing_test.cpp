// The setup program signed as a release signs it (scripts/sign.sh, Authenticode, SHA-256): the
// signature of either architecture's program verifies, and fails once any signed byte changes;
// the signed program still installs, and still refuses a carried archive that was damaged. The
// installer checks a CRC-32 of the archive in memory, and the signature, appended to the file,
// lies outside it: signing must disturb neither the install nor that check.
//
// Signing and verifying are host commands (openssl, osslsigncode), run through the host's shell
// from this program (tests/support/host_shell.h), so that one GoogleTest program makes the
// signed copies, runs them through the installer's window under Wine and reads what it shows,
// each behaviour a case of its own in the test list.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "payload/installed_entries.h"
#include "tests/installer/installer_driver.h"
#include "tests/installer/shipped_files.h"
#include "tests/support/dialogs.h"
#include "tests/support/host_shell.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What a host command printed, and its exit status (-1 when it could not be run).
struct HostResult {
  int status = -1;
  std::string output;
};

// Runs `script` with the host's shell ($1, ... being `arguments`) and collects its output and
// exit status; RunOnHost itself only tells whether it ended well, and waits out its whole time
// for a command that does not.
HostResult OnHost(const std::string& script, std::vector<std::string> arguments,
                  const std::string& scratch) {
  static int count = 0;
  const std::string log = scratch + "\\host-" + std::to_string(++count) + ".log";
  const std::string status = log + ".status";
  arguments.insert(arguments.begin(), {HostPath(log), HostPath(status)});
  HostResult result;
  if (!RunOnHost("log=$1 status=$2; shift 2; (" + script + ") >\"$log\" 2>&1; echo $? >\"$status\"",
                 arguments, scratch)) {
    result.output = "the host's shell could not be started";
    return result;
  }
  result.output = ReadWholeFile(log);
  const std::string code = ReadWholeFile(status);
  if (!code.empty()) result.status = std::atoi(code.c_str());
  return result;
}

// The script that runs its first argument with the others: "$1" "$2" ...
std::string Command(std::size_t words) {
  std::string script;
  for (std::size_t i = 1; i <= words; ++i)
    script += (i > 1 ? " \"$" : "\"$") + std::to_string(i) + "\"";
  return script;
}

void ChangeByte(const std::string& path, std::size_t at) {
  std::string bytes = ReadWholeFile(path);
  ASSERT_LT(at, bytes.size()) << path;
  bytes[at] ^= 0x20;
  WriteWholeFile(path, bytes);
}

// Where the carried archive's middle byte lies in a program file.
std::size_t MiddleOfArchive(const std::string& path) {
  std::size_t at = 0;
  const std::string archive = CarriedArchive(ReadWholeFile(path), &at);
  EXPECT_GT(archive.size(), 1000u) << path << " carries no archive";
  return archive.empty() ? std::string::npos : at + archive.size() / 2;
}


// A throw-away code-signing certificate and its key, made for each case in its own folder.
class Signing : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    certificate_ = temp_.File("signing.crt");
    const HostResult made = OnHost(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Varnel signing test' "
        "-addext extendedKeyUsage=codeSigning -addext keyUsage=critical,digitalSignature "
        "-keyout \"$1\" -out \"$2\"",
        {HostPath(temp_.File("signing.key")), HostPath(certificate_)}, temp_.Path());
    ASSERT_EQ(made.status, 0) << made.output;
  }
  void TearDown() override {
    installer_.Process().Kill();
    EndProcessesRunningFrom(temp_.File("suite\\Varnelweis\\VarnelAnq.exe"));
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // A copy of `program` in the test's folder under `name`.
  std::string CopyOf(const std::string& program, const std::string& name) {
    const std::string copy = temp_.File(name);
    EXPECT_TRUE(CopyFileA(program.c_str(), copy.c_str(), FALSE)) << program;
    return copy;
  }
  // Signs `program` in place with scripts/sign.sh.
  HostResult Sign(const std::string& program) {
    return OnHost(Command(4),
                  {NX_SIGN_SCRIPT, HostPath(program), HostPath(certificate_),
                   HostPath(temp_.File("signing.key"))},
                  temp_.Path());
  }
  // osslsigncode's verdict on `program`'s signature, the throw-away certificate the one trusted.
  HostResult Verify(const std::string& program) {
    return OnHost("osslsigncode verify -in \"$1\" -CAfile \"$2\"",
                  {HostPath(program), HostPath(certificate_)}, temp_.Path());
  }
  // Starts `program` and asks it to install into the test's folder.
  void StartInstall(const std::string& program) {
    ASSERT_TRUE(installer_.Start(program)) << "the installer window did not appear";
    installer_.SetFolder(temp_.File("suite\\"));
    installer_.Click(installer_.Control(kInstallButton));
  }

  TempFolder temp_;
  std::string certificate_;
  InstallerDriver installer_;
};

struct SignedArchitecture {
  const char* name;
  std::string (*setup_program)();
};
void PrintTo(const SignedArchitecture& architecture, std::ostream* out) {
  *out << architecture.name;
}

class SignedProgram : public Signing, public ::testing::WithParamInterface<SignedArchitecture> {};

// Places whose bytes the signature covers: a header field, the carried archive and the program's
// last byte before the signature that signing appended.
enum class Place { kHeaderTimeStamp, kMiddleOfArchive, kLastUnsignedByte };
constexpr struct {
  Place place;
  const char* name;
} kSignedPlaces[] = {
    {Place::kHeaderTimeStamp, "the file header's time stamp"},
    {Place::kMiddleOfArchive, "the middle of the carried archive"},
    {Place::kLastUnsignedByte, "the last byte before the signature"},
};

TEST_P(SignedProgram, VerifiesUntilASignedByteChanges) {
  const std::string original = GetParam().setup_program();
  if (std::string(GetParam().name) == "i686") {
    ASSERT_TRUE(!original.empty() && FileExists(original)) << HowToBuildI686SetupProgram();
  }
  const std::string program = CopyOf(original, "VarnelSetup.exe");
  const std::size_t unsigned_size = ReadWholeFile(program).size();
  ASSERT_GT(unsigned_size, 0u);
  ASSERT_NE(Verify(program).status, 0) << "the built program is not signed yet";

  const HostResult signing = Sign(program);
  ASSERT_EQ(signing.status, 0) << signing.output;
  const std::string signed_bytes = ReadWholeFile(program);
  EXPECT_GT(signed_bytes.size(), unsigned_size) << "signed in place: the signature is appended";
  const HostResult verified = Verify(program);
  EXPECT_EQ(verified.status, 0) << verified.output;
  EXPECT_TRUE(Contains(verified.output, "Message digest algorithm  : SHA256")) << verified.output;
  EXPECT_TRUE(Contains(verified.output, "Subject: /CN=Varnel signing test")) << verified.output;
  EXPECT_TRUE(Contains(verified.output, "Signature verification: ok")) << verified.output;
  EXPECT_TRUE(Contains(verified.output, "Timestamp is not available"))
      << "time stamps are left to the publisher\n"
      << verified.output;

  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, signed_bytes.data(), sizeof dos);
  for (const auto& place : kSignedPlaces) {
    SCOPED_TRACE(place.name);
    const std::string changed = CopyOf(program, "changed.exe");
    std::size_t at = 0;
    switch (place.place) {
      case Place::kHeaderTimeStamp:
        at = static_cast<std::size_t>(dos.e_lfanew) + sizeof(DWORD) +
             offsetof(IMAGE_FILE_HEADER, TimeDateStamp);
        break;
      case Place::kMiddleOfArchive:
        at = MiddleOfArchive(changed);
        break;
      case Place::kLastUnsignedByte:
        at = unsigned_size - 1;
        break;
    }
    ChangeByte(changed, at);
    const HostResult refused = Verify(changed);
    EXPECT_NE(refused.status, 0) << refused.output;
    EXPECT_TRUE(Contains(refused.output, "MISMATCH")) << "the file's digest no longer matches\n"
                                                      << refused.output;
    DeleteFileA(changed.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltPrograms, SignedProgram,
                         ::testing::Values(SignedArchitecture{"x86_64", &X86_64SetupProgram},
                                           SignedArchitecture{"i686", &I686SetupProgram}),
                         [](const ::testing::TestParamInfo<SignedArchitecture>& info) {
                           return std::string(info.param.name);
                         });

// What scripts/sign.sh cannot sign it refuses with a message and a failing exit status, and the
// program stays as it was.
TEST_F(Signing, WhatCannotBeSignedIsRefusedAndTheProgramStaysAsItWas) {
  const std::string program = CopyOf(X86_64SetupProgram(), "VarnelSetup.exe");
  const std::string built = ReadWholeFile(program);
  const std::string key = temp_.File("signing.key");
  const std::string other_key = temp_.File("other.key");
  const std::string encrypted_key = temp_.File("encrypted.key");
  const std::string text = temp_.File("notes.exe");
  WriteWholeFile(text, "not a program");
  const HostResult keys = OnHost(
      "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out \"$1\" && "
      "openssl pkey -in \"$2\" -aes256 -passout pass:secret -out \"$3\"",
      {HostPath(other_key), HostPath(key), HostPath(encrypted_key)}, temp_.Path());
  ASSERT_EQ(keys.status, 0) << keys.output;

  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } kRefused[] = {
      {"the key of another certificate",
       {program, certificate_, other_key},
       1,
       "does not belong to"},
      {"an encrypted key",
       {program, certificate_, encrypted_key},
       1,
       "an encrypted key is not supported"},
      {"a key given as the certificate", {program, key, key}, 1, "holds no certificate"},
      {"a file that is no program", {text, certificate_, key}, 1, "is no Windows program"},
      {"no program", {temp_.File("missing.exe"), certificate_, key}, 1, "no program at"},
      {"no key", {program, certificate_}, 2, "usage:"},
  };
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.name);
    std::vector<std::string> arguments = {NX_SIGN_SCRIPT};
    for (const std::string& argument : refused.arguments) arguments.push_back(HostPath(argument));
    const HostResult result = OnHost(Command(arguments.size()), arguments, temp_.Path());
    EXPECT_EQ(result.status, refused.status) << result.output;
    EXPECT_TRUE(Contains(result.output, refused.message)) << result.output;
    EXPECT_TRUE(ReadWholeFile(program) == built) << "the program was changed";
    EXPECT_EQ(ReadWholeFile(text), "not a program");
  }
  // Nor is anything left beside the program (the work folder the signed file is made in).
  for (const auto& entry : FolderTree(temp_.Path()))
    EXPECT_EQ(entry.first.find(".signing."), std::string::npos) << entry.first << " was left";
}

// The signed program is run as a user runs it, from another folder than the build's.
TEST_F(Signing, ASignedSetupProgramInstalls) {
  const std::string program = CopyOf(X86_64SetupProgram(), "VarnelSetup.exe");
  const HostResult signing = Sign(program);
  ASSERT_EQ(signing.status, 0) << signing.output;
  ASSERT_EQ(Verify(program).status, 0);

  ASSERT_NO_FATAL_FAILURE(StartInstall(program));
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        box = installer_.WaitForDialog(0);
        return box != nullptr || installer_.Process().Wait(0);
      },
      120000))
      << "the installer did not finish";
  ASSERT_EQ(box, nullptr) << "the install failed: " << MessageBoxText(box);
  EXPECT_EQ(installer_.Process().ExitCode(), 0u);
  for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
    std::string path = temp_.File("suite\\") + entry.name;
    for (char& c : path) c = c == '/' ? '\\' : c;
    EXPECT_TRUE(FileExists(path)) << path << " was not installed";
  }
  EXPECT_TRUE(UninstallKeyExists());
  EXPECT_FALSE(FileExists(temp_.File("suite\\Varnelsafe.zip"))) << "the archive is removed";
}

// A signed program whose archive is damaged, whether the damage came after signing (a broken
// download: the signature no longer holds) or before it (a program damaged before it was signed:
// the signature holds), is refused before anything is written.
constexpr struct {
  const char* name;
  bool damaged_after_signing;
} kDamagedSignedPrograms[] = {
    {"damaged after signing", true},
    {"signed after the damage", false},
};

TEST_F(Signing, ASignedSetupProgramWithADamagedArchiveIsRefused) {
  for (const auto& damaged : kDamagedSignedPrograms) {
    SCOPED_TRACE(damaged.name);
    const std::string program = CopyOf(X86_64SetupProgram(), "VarnelSetup.exe");
    const std::size_t at = MiddleOfArchive(program);
    ASSERT_NE(at, std::string::npos);
    if (!damaged.damaged_after_signing) ChangeByte(program, at);
    const HostResult signing = Sign(program);
    ASSERT_EQ(signing.status, 0) << signing.output;
    if (damaged.damaged_after_signing) ChangeByte(program, at);
    EXPECT_EQ(Verify(program).status == 0, !damaged.damaged_after_signing)
        << "the signature holds exactly when it was made over the damaged file";

    ASSERT_NO_FATAL_FAILURE(StartInstall(program));
    HWND box = installer_.WaitForDialog(60000);
    ASSERT_NE(box, nullptr) << "no notice";
    EXPECT_EQ(WindowText(box), "提示");
    EXPECT_EQ(MessageBoxText(box),
              "安装程序文件已损坏（安装数据校验失败），无法安装。请重新下载安装程序后再试。");
    EXPECT_FALSE(FileExists(temp_.File("suite"))) << "not even the folder is created";
    EXPECT_FALSE(UninstallKeyExists());
    PressDialogButton(box, IDOK);
    WaitWindowGone(box);
    installer_.Process().Kill();
    ASSERT_TRUE(installer_.Process().Wait(10000));
    installer_ = InstallerDriver();
    ASSERT_TRUE(DeleteFileA(program.c_str())) << program;
  }
}

}  // namespace
}  // namespace nxtest
