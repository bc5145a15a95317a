# Every target of ours compiles with these; warnings are errors.
add_library(rovnice_warnings INTERFACE)
target_compile_options(rovnice_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wimplicit-fallthrough -Werror)
