# Warnings every target of the project compiles with.
add_library(nx_warnings INTERFACE)
target_compile_options(nx_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
