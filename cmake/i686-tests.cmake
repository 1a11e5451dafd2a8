# The i686 (shipping) test programs run under the 32-bit Wine, which runs under user-mode
# emulation: CTest in build/i686 must itself be started through scripts/in-i686-namespace.sh
# (scripts/test.sh does). A process start costs most of a minute there, so each chosen program
# is one CTest test that runs all its cases (or those its filter names) in one process.
set(NX_I686_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine32-run.sh.in ${CMAKE_BINARY_DIR}/wine32-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

# nx_add_i686_test(<program> <serial>): the program becomes a CTest test when it is in
# NX_I686_TESTS; NX_I686_FILTER_<program> narrows it to some cases.
function(nx_add_i686_test name serial)
  if(NOT name IN_LIST NX_I686_TESTS)
    return()
  endif()
  set(args)
  if(DEFINED NX_I686_FILTER_${name})
    list(APPEND args --gtest_filter=${NX_I686_FILTER_${name}})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_BINARY_DIR}/wine32-run.sh $<TARGET_FILE:${name}> ${args})
  set(props WORKING_DIRECTORY ${NX_TEST_BIN} TIMEOUT 1500)
  if(serial)
    list(APPEND props RESOURCE_LOCK display)
  endif()
  set_tests_properties(${name} PROPERTIES ${props})
endfunction()

# scripts/run.sh --i686 as it runs without a DISPLAY: it waits for the shipping program's
# window and photographs it painted (tests/tools/run_sh_window_check.sh). It runs in this set's
# prefix and Wine session, which the script then leaves alone (a session of its own would cost
# minutes of emulated start-up), and holds the display lock that the installer's other runs
# hold: a second copy of the program in the same session would meet the first.
add_test(NAME RunScript.ShowsTheShippingWindow
         COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/run_sh_window_check.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/run-check --i686 ${NX_I686_WINEPREFIX})
set_tests_properties(RunScript.ShowsTheShippingWindow PROPERTIES TIMEOUT 1500 RESOURCE_LOCK display)
