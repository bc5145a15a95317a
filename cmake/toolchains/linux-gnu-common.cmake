# What the Linux cross toolchains share; each sets ROVNICE_CROSS_PREFIX (the GNU
# triplet of its compilers) before including this file. Everything links
# statically, so an emulator runs the programs without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${ROVNICE_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ROVNICE_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVNICE_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
