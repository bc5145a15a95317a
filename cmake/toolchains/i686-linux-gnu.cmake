# Linux on 32-bit x86, built on an x86-64 machine and run under qemu:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
# qemu-i386 runs the static programs without the kernel's own 32-bit support;
# -DROVNICE_I686_NATIVE=ON runs the tests without qemu where the kernel runs 32-bit
# programs itself. This build has no 128-bit integers and 32-bit addresses, the
# shapes the Windows program has.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ROVNICE_CROSS_PREFIX i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-common.cmake)

if(NOT ROVNICE_I686_NATIVE)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
endif()
