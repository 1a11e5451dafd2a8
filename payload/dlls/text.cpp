// VarnelText.dll: the texts of the main window, kept apart from the program so they can be
// changed without touching it.
#include "payload/varnel_api.h"

namespace {

const char* const kTexts[] = {
    "欢迎使用 Varnel卫士。",
    "文件校验：VarnelScan.exe 文件名 …（显示 CRC-32 与 SHA-256）",
    "运行环境：",
    "启动时间：",
};

}  // namespace

VARNEL_API const char* VarnelUiText(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof kTexts / sizeof kTexts[0])) return nullptr;
  return kTexts[index];
}
