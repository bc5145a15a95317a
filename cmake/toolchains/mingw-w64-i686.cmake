# The 32-bit Windows console program our users run:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake -DROVNICE_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ROVNICE_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
