# Every target of the package links this, so one list of warnings holds everywhere.
option(DAK_WERROR "Treat warnings as errors" OFF)
add_library(dak_warnings INTERFACE)
target_compile_options(dak_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${DAK_WERROR}>:-Werror>)
