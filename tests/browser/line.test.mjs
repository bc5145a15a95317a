// The console's line in a real browser: it holds what was typed (a Ctrl+Z is one
// character, "^Z" typed by hand is two), pasted lines are handed over as if typed,
// keys typed before the program reads or while the focus is elsewhere reach it,
// and a long line neither breaks the read nor widens the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DESKTOP, PHONE, allowClipboard, openHeldPage, openPage, openPageCutAt, overflow, paste, press, shown,
  typeLine, untilEnded, untilScreen, usePageServer } from './page-session.mjs';

usePageServer();

const INVALID = 'EInOutError: Invalid numeric input';
const LINES = [
  {
    name: '"^Z" typed by hand beside a real Ctrl+Z: a bad number, then the end of input',
    keys: ['^Z 3 ', 'Control+Z', 'Enter'],
    screen: `Zadejte a,b:^Z 3 ^Z\n${INVALID}\n`, stdout: `Zadejte a,b:${INVALID}\r\n`,
  },
  {
    name: 'one Backspace removes a Ctrl+Z whole',
    keys: ['5', 'Control+Z', 'Backspace', ' 10', 'Enter', 'Enter'],
    screen: 'Zadejte a,b:5 10\n  -2.000\n\n', stdout: 'Zadejte a,b:  -2.000\r\n',
  },
  {
    name: 'a Ctrl+Z typed inside the line ends the input there',
    keys: ['2 4', 'ArrowLeft', 'ArrowLeft', 'Control+Z', 'Enter'],
    screen: 'Zadejte a,b:2^Z 4\n  -0.000\n', stdout: 'Zadejte a,b:  -0.000\r\n',
  },
  {
    name: 'a "^" left by Backspace after "^Z" typed by hand is a bad number',
    keys: ['^Z', 'Backspace', ' 1', 'Enter'],
    screen: `Zadejte a,b:^ 1\n${INVALID}\n`, stdout: `Zadejte a,b:${INVALID}\r\n`,
  },
];

for (const line of LINES) {
  test(line.name, async () => {
    const page = await openPage();
    await press(page, line.keys);
    const { screen, stdout, stderr, exitCode } = await untilEnded(page);
    assert.deepEqual({ screen, stdout, stderr, exitCode }, { screen: line.screen, stdout: line.stdout, stderr: '', exitCode: '0' });
  });
}

test('the line shows a Ctrl+Z as ^Z, marked apart from "^Z" typed by hand, and Backspace takes it whole', async () => {
  const page = await openPage();
  await press(page, ['^Z', 'Control+Z']);
  assert.equal((await shown(page)).line, '^Z^Z ');
  assert.deepEqual(await page.locator('#typed .control').allTextContents(), ['^Z']);
  await page.keyboard.press('Backspace');
  assert.equal((await shown(page)).line, '^Z ');
  assert.equal(await page.locator('#typed .control').count(), 0);
});

test('a pasted line with its line end is handed over at once', async () => {
  const page = await openPage(DESKTOP, { clipboard: true });
  await paste(page, '2 4\n');
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal((await shown(page)).line, ' ');
});

test('pasted lines are each handed over, and a last part without a line end stays in the line', async () => {
  const page = await openPage(DESKTOP, { clipboard: true });
  await paste(page, '2\n4\r\nnext');
  await untilScreen(page, 'is', 'Zadejte a,b:2\n4\n  -2.000\n');
  assert.equal((await shown(page)).line, 'next ');
  await paste(page, '\r\n');
  const ended = await untilEnded(page);
  assert.equal(ended.screen, 'Zadejte a,b:2\n4\n  -2.000\nnext\n');
});

test('keys typed before the program reads are kept and echoed after the prompt', async () => {
  const { page, release } = await openHeldPage('wasm');
  await press(page, ['2 4', 'Enter', '8']);
  const early = await shown(page);
  assert.equal(early.state, 'Running');
  assert.equal(early.screen, '', 'the program has not written yet');
  assert.equal(early.line, '8 ');
  assert.equal(await page.textContent('#ahead'), '2 4\n', 'the Entered line shows at once, dimmed');

  release();
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal(await page.textContent('#ahead'), '', 'the line read moved into the run\'s text');
  await page.keyboard.press('Enter');
  assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:2 4\n  -2.000\n8\n');
});

for (const [size, device] of [['desktop', DESKTOP], ['phone', PHONE]]) {
  test(`keys typed and lines pasted while the page's scripts are still coming show at once and are kept (${size})`,
       async () => {
    const { page, release } = await openHeldPage('scripts', { device, before: allowClipboard });
    await press(page, ['2 5x', 'Backspace', 'Backspace', '4', 'Enter']);
    await paste(page, '\n9');
    await page.keyboard.press('Control+Z');
    assert.deepEqual(await page.evaluate(() => ({
      state: document.getElementById('state').textContent,
      ahead: document.getElementById('ahead').textContent,
      line: document.getElementById('typed').textContent,
    })), { state: 'Loading…', ahead: '2 4\n\n', line: '9^Z ' }, 'the page\'s scripts have not run, and all shows');

    release();
    const ended = await untilEnded(page);
    assert.equal(ended.screen, 'Zadejte a,b:2 4\n  -2.000\n\n');
    // The "9" was still in the line at the program's end: it ends with the run.
    assert.equal(ended.line, '');
    assert.match(await page.textContent('#log'), /\[exit code 0\]\n\[1 line not read\]\n$/);
  });
}

test('keys typed and a line pasted before the console is there are kept for it, in order', async () => {
  const { page, release } = await openPageCutAt('<main>');
  await page.waitForSelector('h1');
  assert.equal(await page.$('#screen'), null, 'the console is not there yet');
  await allowClipboard(page, page.url());
  await press(page, ['2 5x', 'Backspace', 'Backspace', '4']);
  await paste(page, '\n1');
  await page.keyboard.press('Control+Z');
  release();
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal((await shown(page)).line, '1^Z ');
});

// The on-screen keys pressed from the keyboard, Tab to them and Enter or Space:
// the focus goes back to the line, and what is typed next reaches it.
const FROM_THE_KEYBOARD = [
  { keys: ['2 4', 'Tab', 'Enter', '99', 'Enter'], screen: 'Zadejte a,b:2 4\n  -2.000\n99\n' },
  { keys: ['Tab', 'Tab', 'Space', ' 7', 'Enter'], screen: 'Zadejte a,b:^Z 7\nkazde x\n' },
  { keys: ['4', 'Tab', 'Tab', 'Tab', 'Enter'], screen: 'Zadejte a,b:4  -0.000\n' },
];

for (const { keys, screen } of FROM_THE_KEYBOARD) {
  test(`on-screen keys from the keyboard: ${keys.join(', ')}`, async () => {
    const page = await openPage();
    const focused = () => page.evaluate(() => document.activeElement.id);
    for (const key of keys) {
      const pressesKey = (key === 'Enter' || key === 'Space') && (await focused()).startsWith('key-');
      await press(page, [key]);
      if (pressesKey) assert.equal(await focused(), 'line', `the focus after ${key} on an on-screen key`);
    }
    assert.equal((await untilEnded(page)).screen, screen);
  });
}

test('keys reach the line after a click on the heading, the text or a byte panel', async () => {
  const page = await openPage();
  await page.click('h1');
  await page.keyboard.type('2 5');
  await page.click('#stdout-bytes');
  await page.keyboard.press('Backspace');
  await page.click('header p');
  await page.keyboard.type('4');
  await page.click('#stdout-summary');
  await page.keyboard.press('Enter');
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n');
  await page.click('h1');
  await page.keyboard.press('Enter');
  assert.equal((await untilEnded(page)).exitCode, '0');
});

test('Tab moves between the controls, and past the last one keys reach the line again', async () => {
  const page = await openPage();
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  const ring = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
  assert.equal(await ring(), 'solid', 'the console shows that the line has the focus');
  const order = [];
  for (let tab = 0; tab < 4; tab++) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  assert.deepEqual(order, ['key-enter', 'key-ctrl-z', 'key-ctrl-d', 'BODY']);
  assert.equal(await ring(), 'none');
  await typeLine(page, '2 4');
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal(await focused(), 'line');
  assert.equal(await ring(), 'solid');
});

test('a 600-character line is read whole, 128 bytes at a time, and the page grows no wider', async () => {
  const page = await openPage();
  // The second number, -4, lies past the first 128 bytes; a run of 446 digits follows.
  const long = `2${' '.repeat(150)}-4 ${'7'.repeat(446)}`;
  assert.equal(long.length, 600);
  await page.keyboard.type(long);
  assert.equal(await overflow(page), 0, 'the typed line wraps');
  await page.keyboard.press('Enter');
  await untilScreen(page, 'endsWith', '   2.000\n');
  await page.keyboard.press('Enter');
  const { screen, stdout, exitCode } = await untilEnded(page);
  assert.deepEqual({ screen, stdout, exitCode }, {
    screen: `Zadejte a,b:${long}\n   2.000\n\n`, stdout: 'Zadejte a,b:   2.000\r\n', exitCode: '0',
  });
  assert.equal(await overflow(page), 0, 'the echoed line wraps');
});
