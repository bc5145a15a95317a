# A 32-bit Windows console program built with mingw-w64 on Linux:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake -DROVNICE_TESTS=OFF
# The runtime is linked in, so rovnice.exe needs only the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ROVNICE_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ROVNICE_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ROVNICE_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${ROVNICE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVNICE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
