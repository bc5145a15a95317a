'use strict';
// The exact bytes a stream received, 16 to a row: offset, hex, then the bytes as
// text with CR and LF marked as \r and \n and other control bytes as a dot.
class BytesPanel {
  constructor(element) {
    this.element = element;
    this.bytes = [];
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
    const rows = [];
    for (let start = 0; start < this.bytes.length; start += 16) {
      rows.push(rowOf(start, this.bytes.slice(start, start + 16)));
    }
    this.element.replaceChildren(...rows);
  }
}

function rowOf(offset, bytes) {
  const row = document.createElement('div');
  const hex = bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');
  row.append(`${offset.toString(16).toUpperCase().padStart(4, '0')}  ${hex.padEnd(47)}  `);
  for (const byte of bytes) {
    if (byte === 0x0D || byte === 0x0A) {
      const mark = document.createElement('span');
      mark.className = 'eol';
      mark.textContent = byte === 0x0D ? '\\r' : '\\n';
      row.append(mark);
    } else {
      row.append(byte >= 0x20 && byte < 0x7F ? String.fromCharCode(byte) : '.');
    }
  }
  return row;
}
