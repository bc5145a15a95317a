'use strict';
// Runs the program in the page: a fresh instance for every run, its standard
// output and error on the console and in the byte panels, its exit code below.
(() => {
  const screen = new PageConsole(document.getElementById('screen-text'), document.getElementById('line'));
  const panels = {
    1: new BytesPanel(document.getElementById('stdout-bytes')),
    2: new BytesPanel(document.getElementById('stderr-bytes')),
  };
  const state = document.getElementById('state');
  const exitCode = document.getElementById('exit-code');
  const runAgain = document.getElementById('run-again');
  // Compiled once; every run instantiates it anew, so each starts from a clean state.
  const compiled = WebAssembly.compileStreaming(fetch('rovnice.wasm'));

  function run() {
    screen.clear();
    panels[1].clear();
    panels[2].clear();
    screen.onEnter = null;
    exitCode.value = '–';
    state.textContent = 'Running';
    runAgain.disabled = true;
    createRovnice({
      readConsole: (capacity) => screen.read(capacity),
      writeConsole: (stream, bytes) => {
        screen.write(bytes);
        panels[stream].append(bytes);
      },
      onExit: ended,
      onAbort: (what) => { state.textContent = `Stopped: ${what}`; },
      instantiateWasm: (imports, done) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => done(instance));
        return {};
      },
    });
    screen.line.focus();
  }

  function ended(code) {
    exitCode.value = String(code);
    state.textContent = 'Ended: Enter or the button runs it again';
    runAgain.disabled = false;
    screen.onEnter = run;
  }

  // The program ends by throwing emscripten's ExitStatus through its own stack;
  // after a read that waited, nothing is left to catch it but the page.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason?.name === 'ExitStatus') event.preventDefault();
  });

  runAgain.addEventListener('click', run);
  run();
})();
