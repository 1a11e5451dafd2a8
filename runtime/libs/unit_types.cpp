// The type descriptor arrays of the program's libraries, one slot per type number (type t is
// element t - 1). A zero-filled slot resolves to a descriptor without an interface function,
// which the window system treats as a type it cannot create.
//
// The unit layer plugs its types in here: each unit type defines its descriptor as a constexpr
// TypeDescriptor in its own header, and the marked slot below is initialised with it (a
// constant copy, so the tables stay constant-initialised and need no start-up code).
#include "runtime/libs/unit_types.h"

#include "runtime/units/archive_unit.h"
#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "runtime/units/hyperlink_box.h"
#include "runtime/units/label.h"
#include "runtime/units/picture_box.h"
#include "runtime/units/shape_box.h"
#include "runtime/units/timer_unit.h"
#include "runtime/units/transparent_label.h"
#include "runtime/window/window_type.h"

namespace nx {

// "系统核心支持库": only the types the program places have descriptors.
extern const TypeDescriptor kCoreTypes[kCoreTypeCount] = {
    kWindowType,      //  1 "窗口" Window
    {},               //  2
    {},               //  3
    {},               //  4
    kEditBoxType,     //  5 "编辑框" EditBox
    kPictureBoxType,  //  6 "图片框" PicBox
    kShapeBoxType,    //  7 "外形框" ShapeBox
    {},               //  8
    {},               //  9
    kLabelType,       // 10 "标签" Label
    kButtonType,      // 11 "按钮" Button
    kCheckBoxType,    // 12 "选择框" CheckBox
    {},               // 13
    {},               // 14
    {},               // 15
    {},               // 16
    {},               // 17
    {},               // 18
    {},               // 19
    {},               // 20
    {},               // 21
    {},               // 22
    {},               // 23
    {},               // 24
    {},               // 25
    {},               // 26
    {},               // 27
    {},               // 28
    kHyperlinkType,   // 29 "超级链接框" HyperLinker
    {},               // 30
    {},               // 31
    kTimerType,       // 32 "时钟" Timer
    {},               // 33
    {},               // 34
    {},               // 35
    {},               // 36
    {},               // 37
    {},               // 38
    {},               // 39
    {},               // 40
    {},               // 41
    {},               // 42
    {},               // 43
    {},               // 44
    {},               // 45
    {},               // 46
    {},               // 47
    {},               // 48
    {},               // 49
    {},               // 50
    {},               // 51
};

// "扩展界面支持库一".
extern const TypeDescriptor kExtendedUiTypes[kExtendedUiTypeCount] = {
    {},                     // 1
    {},                     // 2
    {},                     // 3
    {},                     // 4
    kTransparentLabelType,  // 5 "透明标签" TransLabel
};

// "压缩解压支持库".
extern const TypeDescriptor kArchiveTypes[kArchiveTypeCount] = {
    kArchiveUnitType,  // 1 "ZIP压缩" ZIP, the archive unit
};

// "应用接口支持库": its types are never placed by the program; every slot stays empty.
extern const TypeDescriptor kAppApiTypes[kAppApiTypeCount] = {
    {},  //  1
    {},  //  2
    {},  //  3
    {},  //  4
    {},  //  5
    {},  //  6
    {},  //  7
    {},  //  8
    {},  //  9
    {},  // 10
    {},  // 11
};

}  // namespace nx
