// A run starts clean and ends closed, as a process at a terminal: at its end the
// console's keys are disabled, what is typed or pasted then starts nothing and is
// kept for no run, the lines it never read are dropped and counted, and a new run
// (never a second one beside it) shows nothing of the last one but its scrollback.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DESKTOP, PHONE, PROMPT, REPORT, allowClipboard, consoleText, openHeldPage, openPage, paste, press, shown,
  untilEnded, untilScreen, usePageServer } from './page-session.mjs';

usePageServer();

const CONSOLE_KEYS = ['Enter', 'Ctrl+Z', 'Ctrl+D'];
const ENDED_NOTE = /^The program has ended: keys start nothing\. Run again \(Ctrl\+Enter\) starts a new run\.$/;

async function keyStates(page) {
  const states = {};
  for (const name of [...CONSOLE_KEYS, 'Run again', 'Copy link']) {
    states[name] = await page.getByRole('button', { name, exact: true }).isEnabled();
  }
  return states;
}

// What is pressed, typed or pasted after a run has ended; none of it may reach the
// next run, whose dialogue must come out exactly as in a fresh page.
const AFTER_THE_END = [
  { name: 'an Enter', keys: ['Enter'] },
  { name: 'two Ctrl+Z and an Enter', keys: ['Control+Z', 'Control+Z', 'Enter'] },
  { name: 'a typed line', keys: ['3 4', 'Enter'] },
  { name: 'a Ctrl+D', keys: ['Control+D'] },
  { name: 'a pasted line', paste: '3 4\n' },
  { name: 'keys typed after a click on the heading', click: 'h1', keys: ['3 4', 'Enter'] },
];

for (const [size, device] of [['desktop', DESKTOP], ['phone', PHONE]]) {
  for (const after of AFTER_THE_END) {
    test(`after the end, ${after.name}: nothing starts, and nothing is kept for the next run (${size})`, async () => {
      const page = await openPage(device, { clipboard: true });
      await press(page, ['1,5 2', 'Enter']);
      const ended = await untilEnded(page);
      assert.deepEqual(await keyStates(page),
        { 'Enter': false, 'Ctrl+Z': false, 'Ctrl+D': false, 'Run again': true, 'Copy link': true });
      const scrollback = await consoleText(page);

      if (after.click) await page.click(after.click);
      if (after.paste) await paste(page, after.paste);
      await press(page, after.keys ?? []);
      assert.match(await page.textContent('#line-note'), ENDED_NOTE, 'said where the keys would have gone');
      assert.deepEqual(await shown(page), ended, 'nothing on the screen or in the panels changed');
      assert.equal(await consoleText(page), scrollback);

      await page.getByRole('button', { name: 'Run again' }).click();
      await untilScreen(page, 'is', PROMPT);
      assert.equal(await page.textContent('#line-note'), '');
      assert.deepEqual(await keyStates(page),
        { 'Enter': true, 'Ctrl+Z': true, 'Ctrl+D': true, 'Run again': false, 'Copy link': false });
      await press(page, ['2 4', 'Enter', 'Enter']);
      assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:2 4\n  -2.000\n\n');
    });
  }
}

// Lines the program never read: pasted at once, typed ahead while it loads, or
// typed for a program that does not load. The new run after them reads only its own.
const READ_ONE = 'Zadejte a,b:1,5 2\nEInOutError: Invalid numeric input\n';
const NEVER_READ = [
  {
    name: 'pasted',
    wait: 'wasm',
    async give(page, release) {
      await allowClipboard(page);
      release();
      await untilScreen(page, 'is', PROMPT);
      await paste(page, '1,5 2\n3 4\n\n');
    },
    scrollback: `${READ_ONE}[exit code 0]\n[2 lines not read]\n`,
  },
  {
    name: 'typed ahead, the last one not Entered',
    wait: 'wasm',
    async give(page, release) {
      await press(page, ['1,5 2', 'Enter', '3 4', 'Enter', '7']);
      release();
    },
    scrollback: `${READ_ONE}[exit code 0]\n[2 lines not read]\n`,
  },
  {
    name: 'typed for a program that does not load',
    wait: 'scripts',
    before: (page) => page.route('**/rovnice.wasm', (route) => route.fulfill({ status: 200, body: 'not a program' })),
    async give(page, release) {
      await press(page, ['2 4', 'Enter', 'Enter']);
      release();
    },
    scrollback: /^\[not loaded: .*\]\n\[2 lines not read\]\n$/,
  },
];

for (const { name, wait, before, give, scrollback } of NEVER_READ) {
  test(`lines the program never read (${name}) are dropped at its end, and counted`, async () => {
    const { page, release } = await openHeldPage(wait, { before });
    await give(page, release);
    await untilEnded(page);
    if (scrollback instanceof RegExp) assert.match(await consoleText(page), scrollback);
    else assert.equal(await consoleText(page), scrollback);
    assert.equal(await page.textContent('#ahead'), '', 'no line waits on the screen');
    if (before) return;

    await page.keyboard.press('Control+Enter');
    await untilScreen(page, 'is', PROMPT);
    await press(page, ['0 5', 'Enter', 'Enter']);
    assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:0 5\nzadne x\n\n');
  });
}

for (const [how, again] of [['Run again', (page) => page.getByRole('button', { name: 'Run again' }).click()],
                            ['Ctrl+Enter', (page) => page.keyboard.press('Control+Enter')]]) {
  test(`${how} after a failure report starts with a clean exit code, status and byte panels`, async () => {
    const page = await openPage();
    await press(page, ['abc 1e400', 'Enter']);
    const failed = await untilEnded(page);
    assert.equal(failed.exitCode, '1');
    assert.match(failed.stderr, new RegExp(`^${REPORT}$`));

    await again(page);
    await untilScreen(page, 'is', PROMPT);
    assert.deepEqual(await shown(page), {
      screen: PROMPT, line: ' ', stdout: PROMPT, stderr: '', exitCode: '–', state: 'Running',
    });
    assert.deepEqual(await page.locator('.summary').allTextContents(), ['12 bytes, ending with ":", no line end.', 'No bytes.']);
  });
}

test('Ctrl+Enter and Run again during a run start no second program beside it', async () => {
  const page = await openPage();
  await page.keyboard.press('Control+Enter');
  await page.getByRole('button', { name: 'Run again' }).click({ force: true });
  await press(page, ['2 4', 'Enter']);
  await untilScreen(page, 'endsWith', '-2.000\n');
  await page.keyboard.press('Control+Enter');
  await page.keyboard.press('Enter');
  await untilEnded(page);
  assert.equal(await consoleText(page), 'Zadejte a,b:2 4\n  -2.000\n\n[exit code 0]\n');
});
