#!/usr/bin/env bash
# WebAssembly: builds build-wasm with emscripten (the program for Node.js and the
# page in build-wasm/web), runs the program under Node.js through the suite (every
# end-to-end case, the handle variants, random dialogues against the native
# program), then the page in headless chromium (tests/browser).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/stages/lib/common.sh

require_tools em++ node chromium jq
[ -d web/node_modules/playwright-core ] || skip "playwright-core is not installed (bash .ci/install-deps)"
root=$PWD
build=$root/build-wasm

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-emscripten.cmake"
cmake --build "$build" -j"$(nproc)"

test_other_build "build-wasm/rovnice.js" wasm "${ROVNICE_CROSS_COUNT:-500}" node "$build/rovnice.js"

ROVNICE_WEB_DIR="$build/web" ROVNICE_ARTEFACTS="$build/browser" \
  node --test tests/browser/
