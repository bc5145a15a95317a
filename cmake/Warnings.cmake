# Every target of ours compiles with these. They are errors only where asked for
# (CI, tools/test-all and its stages): a newer compiler's new warning should not stop
# a user's build.
option(ROVNICE_WERROR "Make compiler warnings errors" OFF)

add_library(rovnice_warnings INTERFACE)
target_compile_options(rovnice_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wimplicit-fallthrough
  $<$<BOOL:${ROVNICE_WERROR}>:-Werror>)
