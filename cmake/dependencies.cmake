# The static libraries scripts/setup.sh builds from Debian's source packages, and the MinGW zlib.
set(NX_DEPS_DIR ${CMAKE_SOURCE_DIR}/.deps/${NX_TRIPLET} CACHE PATH "Prebuilt dependencies")
if(NOT EXISTS ${NX_DEPS_DIR}/lib/libpng.a)
  message(FATAL_ERROR "Dependencies missing in ${NX_DEPS_DIR}: run scripts/setup.sh")
endif()

function(nx_import name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${lib})
  target_include_directories(${name} INTERFACE ${ARGN})
endfunction()

nx_import(nx_zlib /usr/${NX_TRIPLET}/lib/libz.a /usr/${NX_TRIPLET}/include)
nx_import(nx_png ${NX_DEPS_DIR}/lib/libpng.a ${NX_DEPS_DIR}/include)
nx_import(nx_jpeg ${NX_DEPS_DIR}/lib/libjpeg.a ${NX_DEPS_DIR}/include)
nx_import(nx_minizip ${NX_DEPS_DIR}/lib/libminizip.a ${NX_DEPS_DIR}/include)
target_link_libraries(nx_png INTERFACE nx_zlib)
target_link_libraries(nx_minizip INTERFACE nx_zlib)
