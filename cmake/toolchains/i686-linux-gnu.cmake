# Linux on 32-bit x86, built on an x86-64 machine and run under qemu:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
# Everything links statically, so qemu-i386 runs the programs without a sysroot and
# without the kernel's own 32-bit support; -DROVNICE_I686_NATIVE=ON runs the tests
# without qemu where the kernel runs 32-bit programs itself. This build has no 128-bit integers and
# 32-bit addresses, the shapes the Windows program has.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ROVNICE_CROSS_PREFIX i686-linux-gnu)
set(CMAKE_C_COMPILER ${ROVNICE_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ROVNICE_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVNICE_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
if(NOT ROVNICE_I686_NATIVE)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
endif()
