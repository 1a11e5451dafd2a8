// Paths as the uninstaller handles them: the program's texts (GB18030, converted from and to
// UTF-16 at every Windows call, so a path may hold any character), where the second byte of a
// two-byte character may be 0x5C, so separators are found by walking characters, never bytes.
#pragma once

#include <string>

namespace varnel {

// The full path of this program's own file.
std::string OwnImagePath();

// Everything before the last separator ("" when there is none), and everything after it.
std::string ParentOf(const std::string& path);
std::string LastComponent(const std::string& path);

// The path without separators at its end (a double-byte character's second byte is kept).
std::string WithoutTrailingSeparators(const std::string& path);

// `folder` and `name` joined by one backslash.
std::string Join(const std::string& folder, const std::string& name);

// An archive entry's stored name ("Varnelweis/images/") as a relative Windows path
// ("Varnelweis\images"): "/" becomes "\" and a trailing separator is dropped.
std::string FromStoredName(const char* name);

// A drive path ("C:\...") or a UNC path ("\\server\share\..."): never relative to a current
// folder, which would make the uninstaller act on some other folder than its own.
bool IsAbsolute(const std::string& path);

// Names compared as the file system compares them: ordinal, case ignored.
bool SameName(const std::string& a, const std::string& b);

// Whether both paths name the same file or folder: compared in their full, long form (a short
// "PROGRA~1" and the long "Program Files" are the same), case ignored. Works for paths that
// do not exist too, in their full form.
bool SamePath(const std::string& a, const std::string& b);

// The system's text for a Windows error code, on one line and without a closing full stop.
std::string ErrorText(unsigned long code);

}  // namespace varnel
