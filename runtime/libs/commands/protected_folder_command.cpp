// CmdHoldProtectedFolder and CmdReleaseHeldFolder: the folder the suite is unpacked into gets an
// access list that only administrators and the system can change, before anything is put into
// it, and is held open so that it stays that folder while the install runs.
#include <windows.h>

#include <aclapi.h>

#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"

namespace nx {
namespace {

// The rights of the held handle. The security rights set the access list through it. The
// listing right is there for the sharing: Windows (and Wine, checked) weigh a handle's share
// mode only against openers when the handle holds a data right (read, write, append, execute,
// delete); a handle with security and attribute rights alone stops no rename of the folder.
constexpr DWORD kHeldRights =
    READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY;
// No FILE_SHARE_DELETE: while held, the folder cannot be renamed, deleted or replaced, so what
// is unpacked lands in the folder that was protected.
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The rights of ordinary users: read the suite's files, list its folders, run its programs.
constexpr DWORD kUsersRights = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
// Every entry reaches the sub-folders and files, as they are created during the unpack.
constexpr BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

KernelHandle& HeldFolder() {
  // One folder at a time. If the program ends without releasing it, the handle is closed with
  // the process.
  static KernelHandle held;
  return held;
}

// The suite folder's descriptor: owner Administrators; Administrators and SYSTEM full control,
// Users read and execute; nothing inherited from the folder above.
class ProtectedDescriptor {
 public:
  ProtectedDescriptor() = default;
  ProtectedDescriptor(const ProtectedDescriptor&) = delete;
  ProtectedDescriptor& operator=(const ProtectedDescriptor&) = delete;

  // False with the last error set when the system cannot make it.
  bool Build() {
    return Sid(WinBuiltinAdministratorsSid, administrators_) &&
           Sid(WinLocalSystemSid, system_) && Sid(WinBuiltinUsersSid, users_) &&
           InitializeAcl(Dacl(), sizeof acl_, ACL_REVISION) &&
           AddAccessAllowedAceEx(Dacl(), ACL_REVISION, kInherited, FILE_ALL_ACCESS,
                                 administrators_) &&
           AddAccessAllowedAceEx(Dacl(), ACL_REVISION, kInherited, FILE_ALL_ACCESS, system_) &&
           AddAccessAllowedAceEx(Dacl(), ACL_REVISION, kInherited, kUsersRights, users_) &&
           InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorOwner(&descriptor_, administrators_, FALSE) &&
           SetSecurityDescriptorDacl(&descriptor_, TRUE, Dacl(), FALSE) &&
           SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  }

  SECURITY_DESCRIPTOR* Descriptor() { return &descriptor_; }
  PSID Owner() { return administrators_; }
  PACL Dacl() { return reinterpret_cast<PACL>(acl_); }

 private:
  static bool Sid(WELL_KNOWN_SID_TYPE type, BYTE (&sid)[SECURITY_MAX_SID_SIZE]) {
    DWORD size = sizeof sid;
    return CreateWellKnownSid(type, nullptr, sid, &size) != FALSE;
  }

  alignas(DWORD) BYTE administrators_[SECURITY_MAX_SID_SIZE];
  alignas(DWORD) BYTE system_[SECURITY_MAX_SID_SIZE];
  alignas(DWORD) BYTE users_[SECURITY_MAX_SID_SIZE];
  alignas(DWORD) BYTE acl_[sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)];
  SECURITY_DESCRIPTOR descriptor_;
};

// The path without closing backslashes (a drive's root keeps its own). A name with one leads
// through a link to what it points to (Wine shows the target's attributes for "link\"), and a
// file's name with one names nothing; without it the link and the file are seen for what they
// are. A closing 0x5C that is a byte of a longer character stays.
std::string WithoutClosingSeparators(std::string_view path) {
  while (path.size() > 3 && FindLastSeparator(path, '\\') == path.size() - 1) {
    path.remove_suffix(1);
  }
  return std::string(path);
}

KernelHandle OpenFolder(const char* path) {
  return KernelHandle(
      CreateFileW(Wide(path).c_str(), kHeldRights, kHeldSharing, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Opens the folder at `path`, creating it with `protection` when nothing is there.
// ERROR_SUCCESS or the reason.
DWORD OpenOrCreate(const char* path, ProtectedDescriptor& protection, KernelHandle* folder) {
  *folder = OpenFolder(path);
  if (folder->Valid()) return ERROR_SUCCESS;
  DWORD opened = GetLastError();
  // A missing parent (ERROR_PATH_NOT_FOUND) is the caller's to create; so is any other reason.
  if (opened != ERROR_FILE_NOT_FOUND) return opened;
  // Created with the descriptor itself, so that the folder is never, even for a moment, open to
  // whoever may write the folder above.
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, protection.Descriptor(), FALSE};
  if (CreateDirectoryW(Wide(path).c_str(), &attributes)) {
    *folder = OpenFolder(path);
    return folder->Valid() ? ERROR_SUCCESS : GetLastError();
  }
  DWORD created = GetLastError();
  if (created != ERROR_ALREADY_EXISTS) return created;
  // Something came into being since the open, or the name exists without leading anywhere: a
  // link whose target is gone (Wine reports a dangling host link that way).
  *folder = OpenFolder(path);
  if (folder->Valid()) return ERROR_SUCCESS;
  DWORD reopened = GetLastError();
  return reopened == ERROR_FILE_NOT_FOUND || reopened == ERROR_PATH_NOT_FOUND
             ? ERROR_CANT_ACCESS_FILE
             : reopened;
}

// ERROR_SUCCESS when `folder`, opened at `path`, is a folder of its own rather than a link.
DWORD CheckIsPlainFolder(const char* path, HANDLE folder) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(folder, &info)) return GetLastError();
  // Windows opens a link itself when asked for the link; Wine opens a host link's target even
  // then, and only the name still shows the link. Either way the handle is then not of a
  // folder the caller may protect: protecting it would change whatever the link points to.
  DWORD named = GetFileAttributesW(Wide(path).c_str());
  if (named == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if ((info.dwFileAttributes | named) & FILE_ATTRIBUTE_REPARSE_POINT) return ERROR_CANT_ACCESS_FILE;
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
  return ERROR_SUCCESS;
}

DWORD HoldProtected(const char* path, KernelHandle* held) {
  ProtectedDescriptor protection;
  if (!protection.Build()) return GetLastError();
  KernelHandle folder;
  DWORD status = OpenOrCreate(path, protection, &folder);
  if (status == ERROR_SUCCESS) status = CheckIsPlainFolder(path, folder.get());
  if (status != ERROR_SUCCESS) return status;

  // Set whether the folder was made just now or was there before (made by anyone, an earlier
  // install or not), and wherever it lies. No attempt is made to judge whether the folder above
  // already keeps others out: such a check is easily fooled (grants inherited from a writable
  // folder further up, CREATOR OWNER entries that give a later creator full control, rights
  // through groups), and under a folder that truly is protected the same list gives the same
  // result, so setting it always costs nothing.
  //
  // The owner is part of the protection, not an extra: whoever owns the folder may rewrite its
  // list at any time. So there is no falling back to the list alone when the owner cannot be
  // set; the command fails with the system's reason and holds nothing.
  status = SetSecurityInfo(
      folder.get(), SE_FILE_OBJECT,
      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
      protection.Owner(), nullptr, protection.Dacl(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  *held = std::move(folder);
  return ERROR_SUCCESS;
}

}  // namespace

void CmdHoldProtectedFolder(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;
  result->kind = kKindLogical;
  // The folder held before is let go whatever becomes of this call.
  HeldFolder().Close();
  const std::string path = WithoutClosingSeparators(TextOrEmpty(ArgAt(count, args, 0)));
  DWORD status = HoldProtected(path.c_str(), &HeldFolder());
  if (status != ERROR_SUCCESS) {
    SetLastError(status);
    return;
  }
  result->low = 1;
}

void CmdReleaseHeldFolder(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  result->kind = kKindLogical;
  result->low = 0;
  if (!HeldFolder().Valid()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return;
  }
  if (!HeldFolder().Close()) return;  // CloseHandle's reason stays in the last error
  result->low = 1;
}

}  // namespace nx
