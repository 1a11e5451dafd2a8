// The unit types of the window-system tests: a painted box and a never-shown timer, in a test
// library whose type 1 is the runtime's window type.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/program_header.h"

namespace nxtest {

// Library 1 of the test programs: types 1 window, 2 box, 3 timer, 4 refusing box.
extern const nx::LibraryRecord kTestLibrary;

// How many boxes have been created (each creation and rebuild counts).
extern int g_boxes_created;
// Box objects constructed and destroyed, whether or not their control came to be (type 4, the
// refusing box, fails its WM_CREATE after its window had its first messages).
extern int g_boxes_constructed;
extern int g_boxes_destroyed;

// Box properties (index - 8): 0 colour, 1 caption, 2 "rebuild me" (setting it asks for a new
// control), 3 font.
enum BoxProperty : std::int32_t {
  kBoxColour = 8,
  kBoxCaption = 9,
  kBoxRebuild = 10,
  kBoxFont = 11
};

}  // namespace nxtest
