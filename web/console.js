'use strict';
// The console's screen and input buffer, as at a terminal. Every run writes into a
// block of its own that stays in the scrollback, closed by a line with its exit
// code. Lines handed over wait in the input buffer until a program reads them; they
// show at once, dimmed, below the program's text (type-ahead), and move into the
// run's text, echoed, when it reads them. The lines a run never read end with it:
// they are dropped, and its last line says how many.
class PageConsole {
  constructor(log, ahead) {
    this.log = log;
    this.ahead = ahead;
    this.lines = [];            // handed over, not read yet: { text, endOfInput, shown }
    this.wake = null;           // resolves a read that waits for a line
    this.onChange = null;
  }

  // A new block for the next run's text; earlier runs stay above it.
  startRun() {
    this.run?.removeAttribute('id');
    this.run = document.createElement('span');
    this.run.id = 'screen-text';
    this.log.append(this.run);
    this.pending = new Uint8Array(0);   // the rest of the line being read
    this.atEnd = false;                 // the run has read the end of input
    this.heldCR = false;                // output ended in CR: LF may follow
    this.input = [];                    // the lines the run has read: { text, endOfInput }
  }

  // Output bytes, shown as the console shows them: CR LF ends a line.
  write(bytes) {
    let text = this.heldCR ? '\r' : '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    this.heldCR = text.endsWith('\r');
    if (this.heldCR) text = text.slice(0, -1);
    this.show(text.replace(/\r\n/g, '\n'));
  }

  // Closes the run's block with a line of its own, and drops the lines still
  // waiting; `unfinished` more (the line being typed) count with them.
  endRun(what, unfinished) {
    const notRead = this.lines.length + unfinished;
    this.lines = [];
    this.ahead.replaceChildren();
    const end = document.createElement('span');
    end.className = 'run-end';
    end.textContent = `${this.lastLine() === '' ? '' : '\n'}[${what}]\n`;
    if (notRead > 0) end.textContent += `[${notRead} ${notRead === 1 ? 'line' : 'lines'} not read]\n`;
    this.run.after(end);
    this.changed();
  }

  // A line from the user, ended by Enter (CR LF) or by Ctrl+D (nothing, and the
  // end of input).
  handOver(text, endOfInput) {
    const line = { text, endOfInput, shown: document.createElement('span') };
    line.shown.append(...screenText(echoOf(line)));
    this.ahead.append(line.shown);
    this.lines.push(line);
    this.wake?.();
    this.changed();
  }

  // Up to `capacity` bytes of the line being read; takes (and echoes) the next line
  // when none is left, and waits for one when there is none. No bytes: end of input.
  async read(capacity) {
    while (this.pending.length === 0 && !this.atEnd) {
      const line = this.lines.shift();
      if (line) {
        line.shown.remove();
        this.echo(echoOf(line));
        this.input.push({ text: line.text, endOfInput: line.endOfInput });
        this.pending = new TextEncoder().encode(line.endOfInput ? line.text : `${line.text}\r\n`);
        this.atEnd = line.endOfInput;
      } else {
        await new Promise((resolve) => { this.wake = resolve; });
        this.wake = null;
      }
    }
    const given = this.pending.slice(0, capacity);
    this.pending = this.pending.subarray(given.length);
    return given;
  }

  // A line of the console's own between runs, dimmed.
  note(text) {
    const note = document.createElement('span');
    note.className = 'console-note';
    note.textContent = `[${text}]\n`;
    this.log.append(note);
    this.changed();
  }

  // The typed text on the screen, a Ctrl+Z in it (character 26) shown as ^Z.
  echo(text) {
    this.run.append(...screenText(text));
    this.changed();
  }

  show(text) {
    if (!text) return;
    this.run.append(text);
    this.changed();
  }

  lastLine() {
    const text = this.run?.textContent ?? '';
    return text.slice(text.lastIndexOf('\n') + 1);
  }

  changed() {
    this.onChange?.();
  }
}

function echoOf(line) {
  return line.endOfInput ? line.text : `${line.text}\n`;
}

// Typed text as it shows on the screen: each Ctrl+Z (character 26) a marked ^Z.
function screenText(text) {
  const nodes = [];
  for (const [at, part] of text.split('\x1a').entries()) {
    if (at > 0) {
      const mark = document.createElement('span');
      mark.className = 'control';
      mark.textContent = '^Z';
      nodes.push(mark);
    }
    if (part) nodes.push(document.createTextNode(part));
  }
  return nodes;
}
