// The one way the runtime deals with a fault it cannot recover from: a fixed message box,
// then the end of the program with exit code -1. Nothing after it runs.
#pragma once

#include <cstdint>
#include <string>

namespace nx {

// Shows "运行时出错!" with the code and message, empties the exit list and ends the program.
[[noreturn]] void ReportRuntimeError(const char* message, std::int32_t code);

// Reports the message the gate table gives for codes 1 to 11.
[[noreturn]] void RaiseRuntimeError(std::int32_t code);

// The message of a RaiseRuntimeError code; empty for codes outside 1..11.
const char* RuntimeErrorMessage(std::int32_t code);

// The text of the error box for (message, code).
std::string RuntimeErrorBoxText(const char* message, std::int32_t code);

// Messages reported with code 0.
inline constexpr char kMsgAllocFailed[] = "分配 %d 字节内存失败!";
inline constexpr char kMsgTemplateLoad[] = "载入窗口模板数据段出错!";
inline constexpr char kMsgStartupWindow[] = "载入启动窗口失败";
inline constexpr char kMsgNotNumeric[] = "欲转换数据类型不是数值";
inline constexpr char kMsgEventNoWindow[] = "未找到引发事件的窗口";
inline constexpr char kMsgEventNoUnit[] = "未找到引发事件的窗口组件";
inline constexpr char kMsgEventBadUnit[] = "引发事件的窗口组件无效";
inline constexpr char kMsgObjectMissing[] = "指定窗口或窗口组件不存在或尚未载入";
inline constexpr char kMsgPropertyNoWindow[] = "未载入欲访问窗口组件所在的窗口";
inline constexpr char kMsgWindowNotLoaded[] = "指定窗口尚未载入";

}  // namespace nx
