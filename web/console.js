'use strict';
// A small console in the page: the program's output, and after it the line the
// user is typing. Enter hands the line over with CR LF, as a Windows console does,
// and leaves it on the screen (the echo). Lines typed before the program reads wait
// for it, as at a console. Ctrl+Z shows ^Z and is byte 26 in the line, so Ctrl+Z
// and Enter end the input; Ctrl+D ends it at once, after what is typed so far.
class PageConsole {
  constructor(screenText, line) {
    this.screenText = screenText;
    this.line = line;
    this.typed = [];            // bytes handed over but not read yet
    this.ended = false;         // the end of input was typed
    this.waiting = null;        // the pending read: resolves with bytes
    this.controlZ = false;      // the line holds a ^Z typed as Ctrl+Z
    this.onEnter = null;        // Enter while no program runs
    line.addEventListener('keydown', (event) => this.keyDown(event));
    line.addEventListener('input', () => this.fitLine());
    screenText.parentElement.addEventListener('click', () => line.focus());
  }

  // Output bytes, shown as the console shows them: CR LF ends a line.
  write(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    this.screenText.textContent += text.replace(/\r\n/g, '\n');
  }

  // Up to `capacity` bytes of the lines typed so far; waits for a line when there
  // is none. An empty array is the end of input.
  read(capacity) {
    if (this.typed.length > 0 || this.ended) return Promise.resolve(this.take(capacity));
    return new Promise((resolve) => { this.waiting = () => resolve(this.take(capacity)); });
  }

  take(capacity) {
    return Uint8Array.from(this.typed.splice(0, capacity));
  }

  clear() {
    this.screenText.textContent = '';
    this.typed = [];
    this.ended = false;
    this.waiting = null;
    this.controlZ = false;
    this.line.value = '';
    this.fitLine();
  }

  keyDown(event) {
    const key = event.key;
    if (event.ctrlKey && (key === 'z' || key === 'Z')) {
      event.preventDefault();
      this.line.setRangeText('^Z', this.line.selectionStart, this.line.selectionEnd, 'end');
      this.controlZ = true;
      this.fitLine();
    } else if (event.ctrlKey && (key === 'd' || key === 'D')) {
      event.preventDefault();
      this.handOver('', true);
    } else if (key === 'Enter') {
      event.preventDefault();
      if (this.onEnter) this.onEnter();
      else this.handOver('\r\n', false);
    }
  }

  // The typed line goes to the screen and to the program, followed by `ending`.
  handOver(ending, endOfInput) {
    const text = this.line.value;
    this.screenText.textContent += text + (ending ? '\n' : '');
    const bytes = [...new TextEncoder().encode(text)];
    if (this.controlZ) {
      // "^Z" typed as Ctrl+Z is the console's end-of-input byte.
      for (let at = indexOf(bytes, 0x5E, 0x5A); at >= 0; at = indexOf(bytes, 0x5E, 0x5A)) {
        bytes.splice(at, 2, 0x1A);
      }
    }
    for (const byte of new TextEncoder().encode(ending)) bytes.push(byte);
    this.typed.push(...bytes);
    this.ended = this.ended || endOfInput;
    this.controlZ = false;
    this.line.value = '';
    this.fitLine();
    if (this.waiting) {
      const wake = this.waiting;
      this.waiting = null;
      wake();
    }
  }

  fitLine() {
    this.line.style.width = `${this.line.value.length + 1}ch`;
  }
}

function indexOf(bytes, first, second) {
  for (let at = 0; at + 1 < bytes.length; at++) {
    if (bytes[at] === first && bytes[at + 1] === second) return at;
  }
  return -1;
}
