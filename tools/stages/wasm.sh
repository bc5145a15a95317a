#!/usr/bin/env bash
# WebAssembly: builds build-wasm with emscripten (the program for Node.js and the
# page in build-wasm/web), runs every end-to-end case against the program under
# Node.js through the native runner, random dialogues against the native program,
# then the page in headless chromium (tests/browser).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/stages/lib/common.sh

require_tools em++ node chromium
[ -d web/node_modules/playwright-core ] || skip "playwright-core is not installed (bash .ci/install-deps)"
root=$PWD
build=$root/build-wasm
runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-emscripten.cmake"
cmake --build "$build" -j"$(nproc)"

ROVNICE_COMMAND="node $build/rovnice.js" ROVNICE_PLATFORM=wasm \
  ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-30}" "$runner"

tools/cross-check "${ROVNICE_CROSS_COUNT:-500}" node "$build/rovnice.js"

ROVNICE_WEB_DIR="$build/web" ROVNICE_ARTEFACTS="$build/browser" \
  node --test tests/browser/
