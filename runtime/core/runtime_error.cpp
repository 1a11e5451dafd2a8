/*
 * Turns an unrecoverable fault into the end of the program. RaiseRuntimeError looks up the fixed
 * message for a numbered code, and RuntimeErrorBoxText builds the box text from that message and
 * the code. ReportRuntimeError first offers the fault to the program's installed error handler,
 * shows the box only if the handler did not take it, then empties the exit list and ends the
 * program with -1.
 */
#include "runtime/core/runtime_error.h"

#include <windows.h>

#include "runtime/core/application.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// Entry 0 is empty so that a code indexes the table directly: twelve entries, codes 1 to 11.
constexpr const char* kCodeMessages[] = {
    "",
    "数组成员引用下标超出定义范围",
    "未得到所需要的数值型数据",
    "引用数组成员时维数不为1且不等于该数组目前所具有的维数",
    "数组成员引用下标必须大于等于1",
    "数据或数组类型不匹配",
    "调用DLL命令后发现堆栈错误",
    "子语句参数未返回数据或者返回了非系统基本类型或数组型数据",
    "被比较数据只能使用等于或不等于命令比较",
    "“多项选择”命令的索引值参数小于零或超出了所提供参数表范围",
    "“重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零",
    "所提供参数的数据类型不符合要求",
};

}  // namespace

const char* RuntimeErrorMessage(std::int32_t code) {
  // Any code outside the table, such as 0 or 12, gets the empty text instead of an out-of-range
  // read.
  if (code < 1 || code > 11) return "";
  return kCodeMessages[code];
}

std::string RuntimeErrorBoxText(const char* message, std::int32_t code) {
  std::string text = "运行时出错!\r\n\r\n";
  // For ("x", 3) the text is the header, then "错误代码：3", then "错误信息：x". Code 0 drops the code line,
  // and a null or empty message drops the message line.
  if (code != 0) text += "错误代码：" + std::to_string(code) + "\r\n\r\n";
  if (message && *message) text += std::string("错误信息：") + message + "\r\n";
  return text;
}

void ReportRuntimeError(const char* message, std::int32_t code) {
  Application& app = Application::Get();
  app.EnterBusy();  // no more events from here on

  bool handled = false;
  // The running flag stops recursion: a fault raised inside the handler skips the handler and goes
  // straight to the box. A nonzero answer only suppresses the box, and the program ends either
  // way.
  if (app.error_handler && !app.error_handler_running) {
    app.error_handler_running = true;
    handled = app.error_handler(code, message ? message : "") != 0;
    app.error_handler_running = false;
  }
  if (!handled) {
    std::string text = RuntimeErrorBoxText(message, code);
    MessageBoxW(nullptr, Wide(text).c_str(), Wide("错误").c_str(), MB_OK | MB_ICONERROR);
  }

  app.ClearExitList();  // the program's exit procedures must not run after a fault
  app.EndProgram(-1);
}

void RaiseRuntimeError(std::int32_t code) {
  ReportRuntimeError(RuntimeErrorMessage(code), code);
}

}  // namespace nx
