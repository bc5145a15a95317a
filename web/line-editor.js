'use strict';
// The line the user types. The browser's own text input holds it, out of sight, so
// that editing, selection, phone keyboards and input methods work as everywhere;
// the screen shows a copy of it after the program's text, wrapped like the rest.
// Ctrl+Z is one character of the line, U+001A (byte 26): shown as ^Z, removed by
// one Backspace, and never confused with "^" and "Z" typed by hand.
// Keys typed while no control has focus come here too (lineTakesKey, line-keys.js).
// When the program has ended the line is closed: it takes nothing, and what is typed
// or pasted then is refused (onRefused says so) and kept for no run.
class LineEditor {
  constructor(input, shown) {
    this.input = input;
    this.shown = shown;
    // Called with the line and whether it ends the input (Ctrl+D) rather than a line.
    this.onLine = () => {};
    this.onRefused = () => {};
    input.addEventListener('keydown', (event) => this.keyDown(event));
    input.addEventListener('paste', (event) => {
      event.preventDefault();
      this.paste(event.clipboardData.getData('text/plain'));
    });
    // Undo and redo would bring back text without its Ctrl+Z.
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType.startsWith('history')) event.preventDefault();
    });
    for (const type of ['input', 'select', 'selectionchange', 'focus', 'blur', 'keyup', 'mouseup']) {
      input.addEventListener(type, () => this.render());
    }
    document.addEventListener('keydown', (event) => this.strayKey(event));
    document.addEventListener('paste', (event) => {
      if (!isControl(document.activeElement)) {
        event.preventDefault();
        this.paste(event.clipboardData.getData('text/plain'));
      }
    });
    this.render();
  }

  // The line's own keys; the browser's input edits it for the others.
  keyDown(event) {
    if (!lineTakesKey(event)) return;
    if (this.closed) {
      event.preventDefault();
      this.onRefused();
    } else if (event.ctrlKey) {
      event.preventDefault();
      if (/^[zZ]$/.test(event.key)) this.controlZ();
      else this.endOfInput();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      this.enter();
    }
  }

  // A key pressed while the focus is on no control (the page itself, a heading, a
  // byte panel) goes to the line.
  strayKey(event) {
    if (event.defaultPrevented || isControl(document.activeElement) || !lineTakesKey(event)) return;
    this.input.focus();
    this.takeKey(event);
  }

  // A key the line takes, pressed outside it (or while the page loaded, kept by its
  // head): as if pressed in the line.
  takeKey(event) {
    if (event.ctrlKey || event.key === 'Enter') {
      this.keyDown(event);
    } else if (event.key === 'Backspace') {
      event.preventDefault();
      this.deleteBackward();
    } else {
      event.preventDefault();
      this.insert(event.key);
    }
  }

  // The program has ended: the line being typed is dropped (the result says whether
  // there was one), and the line takes nothing until it opens for the next run.
  close() {
    const unfinished = this.input.value !== '';
    this.input.value = '';
    this.input.readOnly = true;
    this.render();
    return unfinished;
  }

  open() {
    this.input.readOnly = false;
    this.render();
  }

  get closed() {
    return this.input.readOnly;
  }

  refuses() {
    if (this.closed) this.onRefused();
    return this.closed;
  }

  controlZ() { this.insert('\x1a'); }

  enter() { this.handOver(false); }

  endOfInput() { this.handOver(true); }

  // Each line of the text as if typed and Entered; a last part without a line end
  // stays in the line.
  paste(text) {
    if (this.refuses()) return;
    const parts = text.split(/\r\n|\r|\n/);
    parts.forEach((part, at) => {
      this.insert(part);
      if (at < parts.length - 1) this.handOver(false);
    });
  }

  handOver(endOfInput) {
    if (this.refuses()) return;
    this.onLine(this.input.value, endOfInput);
    this.input.value = '';
    this.render();
  }

  insert(text) {
    if (this.refuses()) return;
    const { selectionStart, selectionEnd } = this.input;
    this.input.setRangeText(text, selectionStart, selectionEnd, 'end');
    this.render();
  }

  deleteBackward() {
    if (this.refuses()) return;
    let { selectionStart: start, selectionEnd: end, value } = this.input;
    if (start === end && start > 0) start -= isLowSurrogate(value.charCodeAt(start - 1)) && start > 1 ? 2 : 1;
    this.input.setRangeText('', start, end, 'end');
    this.render();
  }

  // The copy on the screen: the line with its caret, or its selection; nothing
  // when the line is closed.
  render() {
    if (this.closed) {
      this.shown.replaceChildren();
      return;
    }
    const { value, selectionStart: start, selectionEnd: end } = this.input;
    const parts = screenText(value.slice(0, start));
    if (start < end) {
      parts.push(wrapped('selected', screenText(value.slice(start, end))), ...screenText(value.slice(end)));
    } else {
      // The caret covers the next character, or a blank after the last one.
      const next = start < value.length ? String.fromCodePoint(value.codePointAt(start)) : ' ';
      const rest = value.slice(start + (start < value.length ? next.length : 0));
      parts.push(wrapped('caret', screenText(next)), ...screenText(rest));
    }
    this.shown.replaceChildren(...parts);
  }
}

function wrapped(className, nodes) {
  const span = document.createElement('span');
  span.className = className;
  span.append(...nodes);
  return span;
}

function isLowSurrogate(code) {
  return code >= 0xDC00 && code <= 0xDFFF;
}
