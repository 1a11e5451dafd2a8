// What the uninstaller says, as the program's texts (GB18030, which the sources are compiled
// to), shown through the wide functions.
#pragma once

namespace varnel {

inline constexpr char kCaption[] = "Varnel卫士 卸载";
inline constexpr char kConfirm[] = "您确定要完全卸载《Varnel卫士》及其所有组件吗？";
inline constexpr char kNothingToRemove[] =
    "没有需要卸载的内容：此处没有安装《Varnel卫士》，或它已被卸载。";
inline constexpr char kRemoved[] = "《Varnel卫士》已从您的计算机中卸载。";
// Followed by the folder.
inline constexpr char kFolderKept[] = "安装文件夹中还有不属于《Varnel卫士》的文件，已为您保留：";
// Followed by one line per file.
inline constexpr char kNotRemoved[] =
    "《Varnel卫士》未能完全卸载。以下文件无法删除（可能正被其他程序使用）：";
inline constexpr char kTryAgain[] =
    "请关闭使用这些文件的程序，然后再次运行卸载程序。卸载程序和卸载信息已保留。";
// Followed by the key and the reason.
inline constexpr char kKeyStays[] = "无法从已安装程序列表中删除《Varnel卫士》：";
// Followed by the reason.
inline constexpr char kCannotStart[] = "无法开始卸载：不能在临时文件夹中准备卸载程序。";

}  // namespace varnel
