'use strict';
// Runs the program in the page: a fresh instance for every run, its standard
// output and error on the console and in the byte panels, its exit code below.
// What a run wrote stays until the user starts the next run on purpose. A run
// starts clean and ends closed, as a process at a terminal: one program at a time,
// and nothing typed after its end reaches the next. The console and its line
// (pageConsole, lineEditor: console-start.js) were there before this script.
// The script comes at the end of the page, so the page is all there.
function startPage() {
  const byId = (id) => document.getElementById(id);
  const screenArea = byId('screen');
  const line = byId('line');
  const panels = {
    1: new BytesPanel(byId('stdout-bytes'), byId('stdout-summary')),
    2: new BytesPanel(byId('stderr-bytes'), byId('stderr-summary')),
  };
  const state = byId('state');
  const exitCode = byId('exit-code');
  const runAgain = byId('run-again');
  const copyLink = byId('copy-link');
  const lineNote = byId('line-note');
  const linkNote = byId('link-note');
  const keys = [byId('key-enter'), byId('key-ctrl-z'), byId('key-ctrl-d')];
  let running = false;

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
  pageConsole.onChange = () => {
    byId('line-label').textContent = pageConsole.lastLine().trim() || 'Input line';
    follow();
  };
  line.addEventListener('input', follow);
  follow();

  // Said where the keys would have gone.
  lineEditor.onRefused = () => {
    lineNote.textContent = 'The program has ended: keys start nothing. Run again (Ctrl+Enter) starts a new run.';
  };

  function run() {
    if (running) return;
    running = true;
    pageConsole.startRun();
    lineEditor.open();
    lineNote.textContent = '';
    linkNote.textContent = '';
    panels[1].clear();
    panels[2].clear();
    exitCode.textContent = '–';
    state.textContent = 'Running';
    runAgain.disabled = true;
    copyLink.disabled = true;
    for (const key of keys) key.disabled = false;
    createRovnice({
      readConsole: (capacity) => pageConsole.read(capacity),
      writeConsole: (stream, bytes) => {
        pageConsole.write(bytes);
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

  // The line being typed and the lines the program did not read end with it.
  function end(closing, code, what) {
    if (!running) return;
    running = false;
    pageConsole.endRun(closing, lineEditor.close() ? 1 : 0);
    exitCode.textContent = code;
    state.textContent = `${what}. Run again: the button or Ctrl+Enter`;
    runAgain.disabled = false;
    copyLink.disabled = false;
    for (const key of keys) key.disabled = true;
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
    if (event.key === 'Enter' && event.ctrlKey) {
      event.preventDefault();
      runOnPurpose();
    }
  });

  // The run's input into the address (run-link.js), and onto the clipboard.
  copyLink.addEventListener('click', async () => {
    const link = linkOf(pageConsole.input);
    if (link.error) {
      linkNote.textContent = `No link: ${link.error}.`;
      return;
    }
    history.replaceState(null, '', link.fragment);
    try {
      await navigator.clipboard.writeText(location.href);
      linkNote.textContent = 'Link copied; the address bar has it too.';
    } catch {
      linkNote.textContent = 'The link is in the address bar: copy it from there.';
    }
  });
  // A link opened over this page is opened as a new page.
  window.addEventListener('hashchange', () => location.reload());

  // A click on the console puts the focus on the line, unless it selected text.
  screenArea.addEventListener('click', () => {
    if (getSelection().isCollapsed) line.focus();
  });

  run();
}

startPage();
