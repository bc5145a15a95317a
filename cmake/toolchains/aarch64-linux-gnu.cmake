# Linux on 64-bit ARM, built on an x86-64 machine and run under qemu:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
# Everything links statically, so qemu-aarch64 runs the programs without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ROVNICE_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ROVNICE_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ROVNICE_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVNICE_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
