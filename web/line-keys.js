'use strict';
// Which keys the console's line takes when they are pressed outside it: printable
// keys, Enter, Backspace, Ctrl+Z and Ctrl+D, where no control has the focus. The
// page's head keeps such keys while the page loads, and the line editor takes them
// afterwards; both ask here. cmake/WebPage.cmake puts this file into the head.

// Controls keep their keys: buttons, links, fields, and whatever else takes typing.
function isControl(element) {
  return element !== null && element.matches('a[href], button, input, select, textarea, [contenteditable]');
}

function lineTakesKey(event) {
  // A browser's autofill sends keydown events without a key.
  if (typeof event.key !== 'string' || event.isComposing || event.altKey || event.metaKey) return false;
  if (event.ctrlKey) return /^[zZdD]$/.test(event.key);
  return [...event.key].length === 1 || event.key === 'Enter' || event.key === 'Backspace';
}
