'use strict';
// Runs the program in the page: a fresh instance for every run, its standard
// output and error on the console and in the byte panels, its exit code below.
// What a run wrote stays until the user starts the next run on purpose.
// The script comes at the end of the page, so the page is all there.
function startPage() {
  const byId = (id) => document.getElementById(id);
  const screenArea = byId('screen');
  const line = byId('line');
  const screen = new PageConsole(byId('log'));
  const editor = new LineEditor(line, byId('typed'));
  const panels = {
    1: new BytesPanel(byId('stdout-bytes'), byId('stdout-summary')),
    2: new BytesPanel(byId('stderr-bytes'), byId('stderr-summary')),
  };
  const state = byId('state');
  const exitCode = byId('exit-code');
  const runAgain = byId('run-again');
  const endingKeys = [byId('key-enter'), byId('key-ctrl-d')];
  let ended = false;

  // After the end, an Enter or Ctrl+D pressed by habit is no line for the next
  // run; a paste is meant, and its lines wait for it.
  editor.onLine = (text, how) => {
    if (ended && how !== 'paste') return false;
    screen.handOver(text, how === 'end-of-input' ? '' : '\r\n', how === 'end-of-input');
    return true;
  };

  // The console follows its last line, scrolled once a frame: scrolled at every
  // write, it would force a layout of the page for each.
  let following = false;
  const follow = () => {
    if (following) return;
    following = true;
    requestAnimationFrame(() => {
      following = false;
      screenArea.scrollTop = screenArea.scrollHeight;
    });
  };
  screen.onLastLineChange = (last) => {
    byId('line-label').textContent = last.trim() || 'Input line';
    follow();
  };
  line.addEventListener('input', follow);

  function run() {
    ended = false;
    screen.startRun();
    panels[1].clear();
    panels[2].clear();
    exitCode.textContent = '–';
    state.textContent = 'Running';
    runAgain.disabled = true;
    for (const key of endingKeys) key.disabled = false;
    createRovnice({
      readConsole: (capacity) => screen.read(capacity),
      writeConsole: (stream, bytes) => {
        screen.write(bytes);
        panels[stream].append(bytes);
      },
      onExit: (code) => end(`exit code ${code}`, String(code), 'Ended'),
      onAbort: (what) => end(`stopped: ${what}`, '–', `Stopped: ${what}`),
      // The module compiled in the page's head: the program starts at once when it
      // is there, or as soon as it comes.
      instantiateWasm: (imports, done) => {
        const notLoaded = (error) => {
          end(`not loaded: ${error.message}`, '–', `The program could not be loaded: ${error.message}`);
        };
        const start = (module) => {
          let instance;
          try {
            instance = new WebAssembly.Instance(module, imports);
          } catch (error) {
            notLoaded(error);
            return;
          }
          done(instance);
        };
        if (rovniceModule) start(rovniceModule);
        else rovniceCode.then(start, notLoaded);
        return {};
      },
    });
  }

  function end(closing, code, what) {
    if (ended) return;
    ended = true;
    screen.endRun(closing);
    exitCode.textContent = code;
    state.textContent = `${what}. Run again: the button or Ctrl+Enter`;
    runAgain.disabled = false;
    for (const key of endingKeys) key.disabled = true;
  }

  function runOnPurpose() {
    run();
    line.focus();
  }

  // The program ends by throwing emscripten's ExitStatus through its own stack;
  // after a read that waited, nothing is left to catch it but the page.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason?.name === 'ExitStatus') event.preventDefault();
  });

  runAgain.addEventListener('click', runOnPurpose);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.ctrlKey && ended) {
      event.preventDefault();
      runOnPurpose();
    }
  });

  // The keys a phone keyboard lacks. Pressed with a finger or the mouse they leave
  // the focus (and the phone's keyboard) on the line.
  for (const [id, press] of [['key-enter', () => editor.enter()], ['key-ctrl-z', () => editor.controlZ()],
                             ['key-ctrl-d', () => editor.endOfInput()]]) {
    const key = byId(id);
    key.addEventListener('mousedown', (event) => event.preventDefault());
    key.addEventListener('click', (event) => {
      press();
      if (event.detail > 0) line.focus();
    });
  }

  // A click on the console puts the focus on the line, unless it selected text.
  screenArea.addEventListener('click', () => {
    if (getSelection().isCollapsed) line.focus();
  });

  run();

  // What was typed or pasted before this script ran, kept by the page's head.
  removeEventListener('keydown', keepEarlyInput, true);
  removeEventListener('paste', keepEarlyInput, true);
  for (const input of earlyInput.splice(0)) {
    if (input.paste !== undefined) editor.paste(input.paste);
    else editor.takeKey({ ...input, preventDefault() {} });
  }
}

startPage();
