#!/usr/bin/env bash
# The unit tests and the end-to-end suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report of either fails the stage. The program the
# end-to-end cases start is the instrumented one too.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${ROVNICE_SANITIZE_DIR:-build-asan}
jobs=$(nproc)

# The compiler's sanitizer run-time libraries come as separate packages on some systems.
source tools/stages/lib/common.sh
require_build "${CXX:-c++} cannot link with -fsanitize=address,undefined (its libasan or libubsan is missing)" \
  "${CXX:-c++}" -fsanitize=address,undefined <<<'int main() { return 0; }'

# GCC's flow analysis gives false "may be used uninitialized" alarms inside the
# standard library once the sanitizers instrument it, so that one warning is off here.
# -O1 and line tables (-g1) are what a sanitizer report needs (each frame's file and
# line), and build in about 60 % of the time of -O2 -g.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVNICE_WERROR=ON -DROVNICE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build "$dir" -j"$jobs" --target rovnice platform_tests console_tests errors_tests app_tests \
  rovnice_e2e rovnice_conform_core_tests rovnice-conform

# A report stops the process with a nonzero code; leaks are reported at exit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Two tests a core, as in the native stage: the end-to-end cases mostly wait.
ctest --test-dir "$dir" --output-on-failure -j"$((jobs * 2))" -L '^(unit|e2e|conform)$'
