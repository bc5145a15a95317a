# WebAssembly through emscripten: the program for Node.js (build-wasm/rovnice.js)
# and the web page (build-wasm/web/), see cmake/WebPage.cmake.
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-emscripten.cmake
find_program(ROVNICE_EMXX em++ REQUIRED)
file(REAL_PATH "${ROVNICE_EMXX}" emxx)
get_filename_component(ROVNICE_EMSCRIPTEN_ROOT "${emxx}" DIRECTORY)
include(${ROVNICE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The failures are C++ exceptions caught by type; emscripten leaves catching off
# unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# The optimiser of Debian's emscripten finds its JavaScript parser only there.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# There is no static program here. The tests build with -DROVNICE_TESTS=ON and run
# under Node.js, but take minutes to link; the program alone is the default.
set(ROVNICE_STATIC OFF CACHE BOOL "")
set(ROVNICE_TESTS OFF CACHE BOOL "")
