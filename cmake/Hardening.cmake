# The usual hardening of Linux programs, for the program and everything built on its
# libraries: stack protector, checked string and memory functions, stack clash
# probes, control-flow protection on x86, read-only relocations bound at start.
# Measured with bench/process-cost.sh: about 200 more instructions a run, no change
# in time or memory.
#
# Not a position-independent executable: a static PIE relocates some 2,000
# addresses at every start (about 29,000 instructions, 19,000 with packed
# relocations), which breaks the start-up budget of 1.5 times an empty program.
#
# Windows builds keep what the linker gives them (address randomisation and
# no-execute data); the sanitizer and fuzz builds bring their own instrumentation.
# The interface target rovnice_hardening carries the flags to every target that
# links the product libraries.
add_library(rovnice_hardening INTERFACE)
if(WIN32 OR ROVNICE_SANITIZE OR ROVNICE_FUZZ)
  return()
endif()

target_compile_options(rovnice_hardening INTERFACE -fstack-protector-strong -fstack-clash-protection)
# The checked functions need the optimiser; a caller's own choice of level wins.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  target_compile_definitions(rovnice_hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  target_compile_options(rovnice_hardening INTERFACE -fcf-protection)
endif()
target_link_options(rovnice_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
