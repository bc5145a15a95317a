'use strict';
// The exact bytes a stream received: rows of offset, hex, then the bytes as text
// with CR and LF marked as \r and \n and other control bytes as a dot; 16 bytes to
// a row where that fits, 8 or 4 on narrower screens. A line above says for a
// reader how many bytes there are and how they end.
class BytesPanel {
  constructor(element, summary) {
    this.element = element;
    this.summary = summary;
    this.bytes = [];
    this.perRow = 16;
    // Characters that fit a row, known once the panel is laid out. It is taken from
    // the resize observer, which comes after a layout the browser does anyway: a
    // measure taken while the bytes come would force one of its own for each write.
    this.columns = Infinity;
    new ResizeObserver(([entry]) => {
      this.columns = Math.floor(entry.contentRect.width / characterWidth(getComputedStyle(element).font));
      if (this.fittingPerRow() !== this.perRow) this.render();
    }).observe(element);
  }

  append(bytes) {
    this.bytes.push(...bytes);
    this.render();
  }

  clear() {
    this.bytes = [];
    this.render();
  }

  render() {
    this.perRow = this.fittingPerRow();
    const rows = [];
    for (let start = 0; start < this.bytes.length; start += this.perRow) {
      rows.push(rowOf(start, this.bytes.slice(start, start + this.perRow), this.perRow));
    }
    this.element.replaceChildren(...rows);
    this.summary.textContent = summaryOf(this.bytes);
  }

  // The most bytes to a row, of 16, 8 and 4, whose widest row fits the panel; with
  // 4 that do not, the panel scrolls sideways on its own.
  fittingPerRow() {
    return [16, 8].find((perRow) => widestRow(this.bytes, perRow) <= this.columns) ?? 4;
  }
}

const MARKED = new Map([[0x0D, '\\r'], [0x0A, '\\n']]);

// A row: the offset, the bytes in hex (a blank between two), then as text (\r and
// \n take two characters each), a gap between the parts. The panel's width asks
// rowColumns how many characters that is.
const OFFSET_DIGITS = 4;
const GAP = '  ';
const hexColumns = (perRow) => perRow * 3 - 1;
const rowColumns = (perRow, marks) => OFFSET_DIGITS + GAP.length + hexColumns(perRow) + GAP.length + perRow + marks;

function rowOf(offset, bytes, perRow) {
  const row = document.createElement('div');
  const hex = bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');
  row.append(offset.toString(16).toUpperCase().padStart(OFFSET_DIGITS, '0') + GAP + hex.padEnd(hexColumns(perRow)) + GAP);
  for (const byte of bytes) {
    if (MARKED.has(byte)) {
      const mark = document.createElement('span');
      mark.className = 'eol';
      mark.textContent = MARKED.get(byte);
      row.append(mark);
    } else {
      row.append(byte >= 0x20 && byte < 0x7F ? String.fromCharCode(byte) : '.');
    }
  }
  return row;
}

// Characters in the widest row (a full row at least).
function widestRow(bytes, perRow) {
  let marks = 0;
  for (let start = 0; start < bytes.length; start += perRow) {
    marks = Math.max(marks, bytes.slice(start, start + perRow).filter((byte) => MARKED.has(byte)).length);
  }
  return rowColumns(perRow, marks);
}

const characterWidths = new Map();
function characterWidth(font) {
  if (!characterWidths.has(font)) {
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    characterWidths.set(font, context.measureText('0').width || 9);
  }
  return characterWidths.get(font);
}

// "22 bytes, ending with CR LF." and the like.
function summaryOf(bytes) {
  if (bytes.length === 0) return 'No bytes.';
  const count = bytes.length === 1 ? '1 byte' : `${bytes.length} bytes`;
  let lineEnds = 0;
  while (bytes.length >= 2 * (lineEnds + 1) &&
         bytes[bytes.length - 2 * lineEnds - 2] === 0x0D && bytes[bytes.length - 2 * lineEnds - 1] === 0x0A) {
    lineEnds++;
  }
  if (lineEnds > 0) return `${count}, ending with ${Array(lineEnds).fill('CR LF').join(', ')}.`;
  const last = bytes[bytes.length - 1];
  const shown = last >= 0x21 && last < 0x7F ? `"${String.fromCharCode(last)}"` : `hex ${last.toString(16).toUpperCase().padStart(2, '0')}`;
  return `${count}, ending with ${shown}, no line end.`;
}
