// What __builtin_return_address becomes in WebAssembly. Code there has no address
// in memory, and emscripten's own answer parses a JavaScript stack trace at every
// call (USE_OFFSET_CONVERTER, with the wasm kept in memory twice), while every
// checked Real80 operation asks. The failure report shows address 0 instead.
extern "C" void* emscripten_return_address(int) { return nullptr; }
