// The suite's installation as the uninstaller sees it: the folder "Varnelweis" the installer
// unpacked the archive into, and the archive's entries, compiled in from the list the archive
// was packed from. Nothing else in or around that folder belongs to the installation.
#pragma once

#include <string>

#include "payload/installed_entries.h"

namespace varnel {

// The uninstaller's own entry: the file the uninstall entry names.
inline constexpr char kUninstallerName[] = "xzcxa.exe";

class Install {
 public:
  // The installation in `folder` (the unpacked top folder, e.g. "C:\Program Files\Varnelweis"):
  // false unless the folder is an absolute path whose own name is the archive's top folder, so
  // a copy of the uninstaller put anywhere else never acts on the folder around it.
  static bool At(const std::string& folder, Install* install);

  const std::string& Folder() const { return folder_; }
  // The path the entry was unpacked to.
  std::string PathOf(const InstalledEntry& entry) const;
  // The uninstaller's own file in the folder.
  std::string UninstallerPath() const;
  // Whether a file or folder of the installation other than the uninstaller's own file is
  // there.
  bool AnythingBesidesUninstaller() const;

 private:
  std::string folder_;  // no trailing separator
  std::string parent_;  // the folder the installer unpacked into
};

// Whether `path` exists (a file or a folder).
bool Exists(const std::string& path);

}  // namespace varnel
