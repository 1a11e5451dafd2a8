// The installer's window, the units its procedures touch and the property indexes they use.
#pragma once

#include <cstdint>

namespace installer {

inline constexpr std::uint32_t kWindow = 0x52010001;

inline constexpr std::uint32_t kFolderEdit = 0x160127DA;     // "编辑框1"
inline constexpr std::uint32_t kInstallButton = 0x160127E5;  // "按钮2" ("安 装")
inline constexpr std::uint32_t kQuitButton = 0x160127E8;     // "按钮3" ("退 出")
inline constexpr std::uint32_t kBrowseButton = 0x160127DF;   // "按钮1" (">>")
inline constexpr std::uint32_t kAgreeBox = 0x16016538;       // "选择框1"
inline constexpr std::uint32_t kTimer = 0x16012801;          // "时钟1"
inline constexpr std::uint32_t kProgressFrame = 0x16012819;  // "图片框2"
inline constexpr std::uint32_t kProgressBar = 0x1601281A;    // "图片框3"
inline constexpr std::uint32_t kSlogan = 0x1601281B;         // "透明标签3"
inline constexpr std::uint32_t kChangeFolder = 0x160127E7;   // "标签3" ("更改安装目录")
inline constexpr std::uint32_t kPanelLabel = 0x160127EA;     // "标签4"
inline constexpr std::uint32_t kArchiveUnit = 0x16012807;    // "ZIP压缩1"
inline constexpr std::uint32_t kArchiveUnitType = 0x00050001;

// Common properties.
inline constexpr std::int32_t kLeft = 0;
inline constexpr std::int32_t kWidth = 2;
inline constexpr std::int32_t kHeight = 3;
inline constexpr std::int32_t kVisible = 5;
inline constexpr std::int32_t kDisabled = 6;
// Own properties of the units used here.
inline constexpr std::int32_t kContent = 8;   // edit box
inline constexpr std::int32_t kInterval = 8;  // timer (ms)
inline constexpr std::int32_t kCaption = 8;   // transparent label
inline constexpr std::int32_t kChecked = 18;  // check box

}  // namespace installer
