'use strict';
// The line the user types. The browser's own text input holds it, out of sight, so
// that editing, selection, phone keyboards and input methods work as everywhere;
// the screen shows a copy of it after the program's text, wrapped like the rest.
// Ctrl+Z is one character of the line, U+001A (byte 26): shown as ^Z, removed by
// one Backspace, and never confused with "^" and "Z" typed by hand.
// Keys typed while no control has focus come here too (lineTakesKey, line-keys.js).
class LineEditor {
  constructor(input, shown) {
    this.input = input;
    this.shown = shown;
    // Called with the line and how it ends ('enter', 'paste' or 'end-of-input');
    // returns whether it was taken. A line not taken stays for the user to keep.
    this.onLine = () => false;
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

  keyDown(event) {
    if (event.isComposing || event.altKey || event.metaKey) return;
    const key = event.key;
    if (event.ctrlKey && (key === 'z' || key === 'Z')) {
      event.preventDefault();
      this.controlZ();
    } else if (event.ctrlKey && (key === 'd' || key === 'D')) {
      event.preventDefault();
      this.endOfInput();
    } else if (key === 'Enter' && !event.ctrlKey) {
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

  controlZ() { this.insert('\x1a'); }

  enter() { this.handOver('enter'); }

  endOfInput() { this.handOver('end-of-input'); }

  // Each line of the text as if typed and Entered; a last part without a line end
  // stays in the line.
  paste(text) {
    const parts = text.split(/\r\n|\r|\n/);
    parts.forEach((part, at) => {
      this.insert(part);
      if (at < parts.length - 1) this.handOver('paste');
    });
  }

  handOver(how) {
    if (this.onLine(this.input.value, how)) this.input.value = '';
    this.render();
  }

  insert(text) {
    const { selectionStart, selectionEnd } = this.input;
    this.input.setRangeText(text, selectionStart, selectionEnd, 'end');
    this.render();
  }

  deleteBackward() {
    let { selectionStart: start, selectionEnd: end, value } = this.input;
    if (start === end && start > 0) start -= isLowSurrogate(value.charCodeAt(start - 1)) && start > 1 ? 2 : 1;
    this.input.setRangeText('', start, end, 'end');
    this.render();
  }

  // The copy on the screen: the line with its caret, or its selection.
  render() {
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
