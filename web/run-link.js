'use strict';
// A run's input in the page's address, so that a link replays a dialogue: after
// "#input=" in the fragment (which no server is sent), the lines the run read as
// they were typed, each ended by its Enter (%0A) or, last, by Ctrl+D (%04), a
// Ctrl+Z in a line as %1A; percent-encoded as encodeURIComponent does, the comma
// kept. Whoever made a link, it is outside input: it is read strictly, its size is
// bounded, and its text is only ever typed into the line.
const LINK_START = '#input=';
// Characters of the fragment: thousands of typed characters, and a bound on what a
// link can make the page do.
const LINK_LIMIT = 24000;

// The fragment for lines ({ text, endOfInput }), or why there is none.
function linkOf(lines) {
  if (lines.some((line) => /[\r\n\x04]/.test(line.text))) return { error: 'a line holds a character that a link cannot' };
  const text = lines.map((line) => line.text + (line.endOfInput ? '\x04' : '\n')).join('');
  const fragment = LINK_START + encodeURIComponent(text).replaceAll('%2C', ',');
  if (fragment.length > LINK_LIMIT) return { error: `the link would be longer than ${LINK_LIMIT} characters` };
  return { fragment };
}

// The lines a fragment holds ([] for none), or why they are not taken.
function linesOfLink(fragment) {
  if (fragment === '' || fragment === '#') return { lines: [] };
  if (!fragment.startsWith(LINK_START)) return { error: `it does not begin with "${LINK_START}"` };
  if (fragment.length > LINK_LIMIT) return { error: `it is longer than ${LINK_LIMIT} characters` };
  const encoded = fragment.slice(LINK_START.length);
  if (!/^[\w.!~*'(),%-]*$/.test(encoded)) return { error: 'it holds a character that is not percent-encoded' };
  let text;
  try {
    text = decodeURIComponent(encoded);
  } catch {
    return { error: 'a percent escape in it is not UTF-8' };
  }
  if (text.includes('\r')) return { error: 'it holds a CR (%0D), which a typed line cannot' };
  const ctrlD = text.indexOf('\x04');
  if (ctrlD !== -1 && ctrlD !== text.length - 1) return { error: 'a Ctrl+D (%04) can only end it' };
  if (text !== '' && !/[\n\x04]$/.test(text)) return { error: 'its last line has no Enter (%0A) or Ctrl+D (%04)' };
  const ended = text.match(/[^\n\x04]*[\n\x04]/g) ?? [];
  return { lines: ended.map((line) => ({ text: line.slice(0, -1), endOfInput: line.endsWith('\x04') })) };
}
