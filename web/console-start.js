'use strict';
// The console, its line and its keys start as soon as their part of the page is there, long
// before the program and the page's other scripts have come: what is typed meanwhile
// shows at once, and its lines wait in the console's input buffer for the program.
// The input a link brings (run-link.js) comes first, then the keys and pastes the
// page's head kept before this script ran, in order.
const pageConsole = new PageConsole(document.getElementById('log'), document.getElementById('ahead'));
const lineEditor = new LineEditor(document.getElementById('line'), document.getElementById('typed'));
lineEditor.onLine = (text, endOfInput) => pageConsole.handOver(text, endOfInput);

function typeLinkedInput() {
  const link = linesOfLink(location.hash);
  if (link.error) {
    pageConsole.note(`The address's input was not typed: ${link.error}.`);
    return;
  }
  for (const line of link.lines) {
    lineEditor.insert(line.text);
    if (line.endOfInput) lineEditor.endOfInput();
    else lineEditor.enter();
  }
}

typeLinkedInput();
removeEventListener('keydown', keepEarlyInput, true);
removeEventListener('paste', keepEarlyInput, true);
for (const input of earlyInput.splice(0)) {
  if (input.paste !== undefined) lineEditor.paste(input.paste);
  else lineEditor.takeKey({ ...input, preventDefault() {} });
}

// The keys a phone keyboard lacks. Pressed by touch, mouse or keyboard, they leave
// the focus on the line: typing goes on there, and a phone's keyboard stays up.
for (const [id, press] of [['key-enter', () => lineEditor.enter()], ['key-ctrl-z', () => lineEditor.controlZ()],
                           ['key-ctrl-d', () => lineEditor.endOfInput()]]) {
  const key = document.getElementById(id);
  key.addEventListener('mousedown', (event) => event.preventDefault());
  key.addEventListener('click', () => {
    press();
    lineEditor.input.focus();
  });
}
