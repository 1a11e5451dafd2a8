// Places tests work in.
#pragma once

#include <map>
#include <string>

namespace nxtest {

// The folder of the running test program (where every test helper program lies).
std::string TestBinFolder();

// A new empty folder under the system's temporary folder; removed with its contents when the
// object goes out of scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

bool FileExists(const std::string& path);
// Removes `folder` with everything below it (as far as it can).
void RemoveTree(const std::string& folder);
// Every file and folder below `folder` by its path relative to it (a folder's ends with "\"),
// with a file's bytes (a folder's are empty): two listings are equal when nothing below the
// folder was added, removed or changed.
std::map<std::string, std::string> FolderTree(const std::string& folder);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// The `name=value` lines of a report file a helper program wrote (other lines are skipped);
// empty when there is none.
std::map<std::string, std::string> ReadReportFields(const std::string& path);

// The process manifest (resource type 24, id 1) a program file carries; empty when it has none
// or cannot be read.
std::string ProgramManifest(const std::string& program);

}  // namespace nxtest
