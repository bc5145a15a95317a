# What both Windows toolchains share; the including file sets CMAKE_SYSTEM_PROCESSOR
# and ROVNICE_MINGW_PREFIX. The runtime is linked in, so rovnice.exe needs only the
# system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

# The compilers of mingw-w64's default thread model (win32), which the program
# ships with. GoogleTest needs std::mutex, which only the posix model has, so the
# Windows builds with unit tests name it: -DROVNICE_MINGW_THREADS=posix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROVNICE_MINGW_THREADS)
set(ROVNICE_MINGW_SUFFIX "")
if(ROVNICE_MINGW_THREADS)
  set(ROVNICE_MINGW_SUFFIX -${ROVNICE_MINGW_THREADS})
endif()
set(CMAKE_C_COMPILER ${ROVNICE_MINGW_PREFIX}-gcc${ROVNICE_MINGW_SUFFIX})
set(CMAKE_CXX_COMPILER ${ROVNICE_MINGW_PREFIX}-g++${ROVNICE_MINGW_SUFFIX})
set(CMAKE_RC_COMPILER ${ROVNICE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVNICE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
