# The version every shipped file states, made from the one number in project(VERSION ...).
#
#   nx_version             a target whose users may include "nx_version.h": NX_VERSION_TEXT
#                          ("1.0.1") and the four numbers NX_VERSION_MAJOR/MINOR/PATCH/BUILD
#   NX_VERSION_INFO_RC     the version resource every shipped program and library includes;
#                          the including .rc defines NX_FILE_DESCRIPTION, NX_ORIGINAL_FILENAME and
#                          NX_FILE_TYPE (VFT_APP or VFT_DLL), in UTF-8 under #pragma code_page(65001)
#   nx_version_resource(<target> <description>)
#                          gives a program or library of the suite a version resource of its own
#                          (for those that have no .rc file)
#
# The product's name, publisher and copyright are the same in every file, so they are written
# once, here.

if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project() must give the version as major.minor.patch, not \"${PROJECT_VERSION}\"")
endif()
set(NX_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(NX_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(NX_VERSION_PATCH ${PROJECT_VERSION_PATCH})
# Windows' version numbers have a fourth part; the text shows three.
set(NX_VERSION_BUILD 0)
set(NX_VERSION_TEXT "${NX_VERSION_MAJOR}.${NX_VERSION_MINOR}.${NX_VERSION_PATCH}")

set(NX_PRODUCT_NAME "Varnel卫士")
set(NX_COMPANY_NAME "Varnel软件科技")
set(NX_COPYRIGHT "Copyright (C) 2026 ${NX_COMPANY_NAME}")

set(NX_VERSION_DIR ${PROJECT_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${NX_VERSION_DIR}/nx_version.h @ONLY)
set(NX_VERSION_INFO_RC ${NX_VERSION_DIR}/nx_version_info.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_info.rc.in ${NX_VERSION_INFO_RC} @ONLY)
set(NX_VERSION_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

add_library(nx_version INTERFACE)
target_include_directories(nx_version INTERFACE ${NX_VERSION_DIR})

# A configured .rc that includes the shared version resource: rebuilt when that changes too
# (the configured file itself stays the same when only the version does).
function(nx_version_rc_depends rc_file)
  get_source_file_property(depends ${rc_file} OBJECT_DEPENDS)
  if(NOT depends)
    set(depends "")
  endif()
  list(APPEND depends ${NX_VERSION_INFO_RC} ${NX_VERSION_DIR}/nx_version.h)
  set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

function(nx_version_resource target description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(NX_FILE_TYPE VFT_DLL)
    set(NX_ORIGINAL_FILENAME ${name}${CMAKE_SHARED_LIBRARY_SUFFIX})
  else()
    set(NX_FILE_TYPE VFT_APP)
    set(NX_ORIGINAL_FILENAME ${name}${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(NX_FILE_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${NX_VERSION_RC_TEMPLATE} ${rc} @ONLY)
  nx_version_rc_depends(${rc})
  target_sources(${target} PRIVATE ${rc})
endfunction()
