#include "installer/install_log.h"

#include <cstring>
#include <string_view>

#include "installer/declared.h"
#include "installer/gate_calls.h"
#include "installer/log_file_text.h"
#include "runtime/core/wide_text.h"

namespace installer {
namespace {

constexpr char kLogName[] = "VarnelSetup.log";
constexpr char kLogTitle[] = "Varnel卫士 安装日志";

}  // namespace

InstallLog& Log() {
  static InstallLog log;
  return log;
}

void InstallLog::Begin(const char* folder) {
  text_.clear();
  saved_path_.clear();
  Line(kLogTitle);
  Line(std::string("安装目录：") + (folder ? folder : ""));
}

void InstallLog::Line(const std::string& text) {
  text_ += text;
  text_ += "\r\n";
  if (!saved_path_.empty()) Save();
}

void InstallLog::Lines(const char* text) {
  if (text) text_ += text;
  if (text && !saved_path_.empty()) Save();
}

const std::string& InstallLog::Path() const {
  return saved_path_;
}

void InstallLog::UseFile(const std::string& path) {
  target_ = path;
}

const std::string& InstallLog::Target() {
  if (target_.empty()) {
    // Sized in wide characters; the folder's text may take more bytes than characters.
    wchar_t folder[520] = {};
    constexpr nx::Word kCapacity = sizeof folder / sizeof folder[0];
    nx::Word n = CallDeclared(kGetTempPathW, {kCapacity, reinterpret_cast<nx::Word>(folder)});
    target_ = n > 0 && n < kCapacity ? nx::Narrow(std::wstring_view(folder, n)) : std::string();
    target_ += kLogName;  // without a temporary folder: next to the installer, its current folder
  }
  return target_;
}

bool InstallLog::Save() {
  // The account as a byte array {1, n, bytes}, the form the write command takes, in the file's
  // own encoding.
  const std::string bytes = LogFileBytes(text_);
  const auto n = static_cast<std::int32_t>(bytes.size());
  auto* block = static_cast<std::int32_t*>(Gate().MemAlloc(8 + n));
  block[0] = 1;
  block[1] = n;
  std::memcpy(block + 2, bytes.data(), bytes.size());
  bool ok =
      Call(kCoreLib, kWriteFile, {TextArg(Target().c_str()), nx::ArgSlot::Bytes(block)}).low != 0;
  Free(block);
  // A file that could not be rewritten no longer holds this account.
  saved_path_ = ok ? Target() : std::string();
  return ok;
}

std::string SystemReason(std::uint32_t code) {
  // The runtime's own code for a path that leads through a link: the system's text for it
  // ("the file cannot be accessed") would not say what is wrong.
  constexpr std::uint32_t kLinkRefused = 1920;  // ERROR_CANT_ACCESS_FILE
  if (code == kLinkRefused) {
    return "该位置是一个链接（符号链接或目录联接），安装程序不会通过链接写入文件（错误代码 " +
           std::to_string(code) + "）";
  }
  constexpr nx::Word kFromSystem = 0x00001000;     // FORMAT_MESSAGE_FROM_SYSTEM
  constexpr nx::Word kIgnoreInserts = 0x00000200;  // FORMAT_MESSAGE_IGNORE_INSERTS
  wchar_t text[512] = {};
  constexpr nx::Word kCapacity = sizeof text / sizeof text[0];
  nx::Word n = CallDeclared(kFormatMessageW, {kFromSystem | kIgnoreInserts, 0, code, 0,
                                              reinterpret_cast<nx::Word>(text), kCapacity, 0});
  std::string reason = nx::Narrow(std::wstring_view(text, n < kCapacity ? n : 0));
  while (!reason.empty() &&
         (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
    reason.pop_back();
  if (reason.empty()) reason = "未知错误";
  return reason + "（错误代码 " + std::to_string(code) + "）";
}

std::uint32_t LastError() {
  return static_cast<std::uint32_t>(CallDeclared(kGetLastError, {}));
}

void BindLastError() {
  LastError();
}

}  // namespace installer
