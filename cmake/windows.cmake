# Settings shared by every Windows target.
#
# Everything we ship is self-contained: the MinGW runtime, libstdc++ and winpthread are linked
# statically, so an executable imports Windows system DLLs only.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601
                        _WIN32_IE=0x0600 STRICT)
# Narrow string literals are the system's own texts: code page 936 bytes at run time.
# GB18030 encodes every code page 936 character with the same bytes; unlike CP936 it also
# covers the few non-GBK literals inside the standard library headers (the micro sign).
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fexec-charset=GB18030>)
# C99 formatting (%lld, two-digit exponents) whatever the C runtime.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
add_link_options(-static -static-libgcc -static-libstdc++)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  # Window templates hold event-procedure entry addresses in 32-bit fields. The 64-bit build
  # is therefore linked at a fixed base below 4 GiB, so code addresses fit those fields.
  add_link_options(-Wl,--image-base,0x10000000 -Wl,--disable-dynamicbase
                   -Wl,--disable-high-entropy-va)
  set(NX_ARCH x86_64)
else()
  # The 32-bit target keeps the classic layout; x87/SSE choices are the compiler's defaults.
  set(NX_ARCH i686)
endif()

# Built executables land in dist/<arch>/ so the README can name stable paths. A build that
# carries another archive (NX_PAYLOAD_FILE, for the benchmarks) keeps its installer in its own
# tree, so dist/ always holds the program with the suite built here.
if(NX_PAYLOAD_FILE)
  set(NX_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
else()
  set(NX_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/${NX_ARCH})
endif()
