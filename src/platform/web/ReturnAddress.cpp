// What __builtin_return_address becomes in WebAssembly. Code there has no address
// in memory; emscripten's own answer needs -sUSE_OFFSET_CONVERTER and parses a
// JavaScript stack trace at every call, and every checked Real80 operation asks.
// The failure report shows address 0 instead.
extern "C" void* emscripten_return_address(int) { return nullptr; }
