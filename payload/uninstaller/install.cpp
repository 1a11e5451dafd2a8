/*
 * Checks at compile time that the archive's entry list holds the uninstaller directly in its top
 * folder, and builds an Install only for an absolute folder named after that top folder. Every
 * installed path is the folder above the top folder joined with an entry's stored name, which
 * itself begins with the top folder. AnythingBesidesUninstaller walks the same entry list and
 * reports whether any entry but the top folder and the uninstaller still exists.
 */
#include "payload/uninstaller/install.h"

#include <windows.h>

#include "payload/uninstaller/paths.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

// Compares byte for byte and case-sensitively; true only when both strings end together.
constexpr bool Equal(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The uninstall entry names "Varnelweis\xzcxa.exe": the archive must carry that file, or the
// uninstaller would be removing an installation it is not part of.
constexpr bool ListsUninstaller() {
  for (const InstalledEntry& entry : kInstalledEntries) {
    const char* name = entry.name;
    const char* top = kTopFolder;
    while (*top && *name == *top) ++name, ++top;
    // Only an entry named exactly top folder, "/", uninstaller name matches:
    // "Varnelweis/xzcxa.exe" does, but "Varnelweis/bin/xzcxa.exe" does not.
    if (!entry.folder && !*top && *name == '/' && Equal(name + 1, kUninstallerName)) return true;
  }
  return false;
}
static_assert(ListsUninstaller(), "the archive carries the uninstaller in its top folder");

}  // namespace

bool Install::At(const std::string& folder, Install* install) {
  const std::string trimmed = WithoutTrailingSeparators(folder);
  // Trimmed first, so "C:\Varnelweis\" is accepted as "C:\Varnelweis".
  if (!IsAbsolute(trimmed) || !SameName(LastComponent(trimmed), kTopFolder)) return false;
  install->folder_ = trimmed;
  install->parent_ = ParentOf(trimmed);
  // A folder without a separator before it has no parent, and is refused.
  return !install->parent_.empty();
}

std::string Install::PathOf(const InstalledEntry& entry) const {
  return Join(parent_, FromStoredName(entry.name));
}

std::string Install::UninstallerPath() const {
  return Join(folder_, kUninstallerName);
}

bool Install::AnythingBesidesUninstaller() const {
  const std::string uninstaller = UninstallerPath();
  for (const InstalledEntry& entry : kInstalledEntries) {
    const std::string path = PathOf(entry);
    // The top folder itself would always exist while the uninstaller is in it, so it is skipped
    // too.
    if (SameName(path, folder_) || SameName(path, uninstaller)) continue;
    if (Exists(path)) return true;
  }
  return false;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(nx::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace varnel
