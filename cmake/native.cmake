# Native build of the format code that has no <windows.h>: the texts' GB18030 conversion, the
# template reader and the picture decoders, with their libFuzzer targets and the benchmarks.
# Configured by scripts/fuzz.sh and scripts/bench.sh; not part of the Windows build.
set(NX_NATIVE_DIRS runtime/core runtime/window runtime/picture tests/fuzz bench)
foreach(dir ${NX_NATIVE_DIRS})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
