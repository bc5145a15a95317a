'use strict';
// Keys the line would take (line-keys.js), typed where no control has the focus
// before the console below has started, are kept for it in order, and so is a
// paste; the console takes them over when it starts (console-start.js).
// cmake/WebPage.cmake puts this file into the page's head.
var earlyInput = [];
function keepEarlyInput(event) {
  var focused = document.activeElement;
  if (focused && focused.id !== 'line' && isControl(focused)) return;
  if (event.type === 'paste') {
    earlyInput.push({ paste: event.clipboardData.getData('text/plain') });
  } else if (lineTakesKey(event)) {
    earlyInput.push({ key: event.key, ctrlKey: event.ctrlKey });
  } else {
    return;
  }
  event.preventDefault();
}
addEventListener('keydown', keepEarlyInput, true);
addEventListener('paste', keepEarlyInput, true);
