# The same Windows program as a 64-bit one. Same sources and the same Win32 services;
# it exists so the end-to-end cases can run under a 64-bit Wine where 32-bit Linux
# programs (and so 32-bit Wine) cannot run natively:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DROVNICE_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ROVNICE_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
