// The web page in a real browser: serves build-wasm/web on 127.0.0.1, drives
// Debian's chromium headless through playwright-core, types the dialogues as a
// user would, and checks the console, the byte panels and the exit code; then
// that a run's text stays until the user starts the next one on purpose.
//   node --test tests/browser/   (after the build-wasm build and npm ci in web/)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PROMPT, REPORT, openPage, press, screenshot, shown, typeLine, untilEnded, untilScreen, usePageServer }
  from './page-session.mjs';

usePageServer();

test('the prompt is there before any key is pressed, and the keys go to the line', async () => {
  const page = await openPage();
  assert.deepEqual(await shown(page), {
    screen: PROMPT, line: ' ', stdout: PROMPT, stderr: '', exitCode: '–', state: 'Running',
  });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'the HTML puts the focus on the line');
});

test('a root, then the wait for Enter, then exit code 0', async () => {
  const page = await openPage();
  await typeLine(page, '2 4');
  await untilScreen(page, 'endsWith', '-2.000\n');
  const beforeEnter = await shown(page);
  assert.equal(beforeEnter.screen, 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal(beforeEnter.stdout, 'Zadejte a,b:  -2.000\r\n');
  assert.equal(beforeEnter.exitCode, '–', 'the program waits for one more Enter');

  await page.keyboard.press('Enter');
  const { screen, stdout, stderr, exitCode } = await untilEnded(page);
  assert.deepEqual({ screen, stdout, stderr, exitCode }, {
    screen: 'Zadejte a,b:2 4\n  -2.000\n\n', stdout: 'Zadejte a,b:  -2.000\r\n', stderr: '', exitCode: '0',
  });
  await screenshot(page, 'page.png');
});

// Whole dialogues: the keys (a key name is pressed, other text typed), then what
// the console shows, the bytes of both streams and the exit code.
const DIALOGUES = [
  {
    name: 'no x solves 0·x + 5 = 0',
    keys: ['0 5', 'Enter', 'Enter'],
    screen: 'Zadejte a,b:0 5\nzadne x\n\n', stdout: 'Zadejte a,b:zadne x\r\n', stderr: '', exitCode: '0',
  },
  {
    name: 'an overflow after a rejected token: the report line, the failure report, exit code 1',
    keys: ['abc 1e400', 'Enter'],
    screen: new RegExp(`^Zadejte a,b:abc 1e400\nEOverflow: Floating point overflow\n${REPORT.replaceAll('\r\n', '\n')}$`),
    stdout: 'Zadejte a,b:EOverflow: Floating point overflow\r\n',
    stderr: new RegExp(`^${REPORT}$`),
    exitCode: '1',
  },
  {
    name: 'Ctrl+Z and Enter at the prompt end the input: every x solves it',
    keys: ['Control+Z', 'Enter'],
    screen: 'Zadejte a,b:^Z\nkazde x\n', stdout: 'Zadejte a,b:kazde x\r\n', stderr: '', exitCode: '0',
  },
  {
    name: 'Ctrl+D after a number ends the input at once: b counts as 0',
    keys: ['4', 'Control+D'],
    screen: 'Zadejte a,b:4  -0.000\n', stdout: 'Zadejte a,b:  -0.000\r\n', stderr: '', exitCode: '0',
  },
];

for (const dialogue of DIALOGUES) {
  test(dialogue.name, async () => {
    const page = await openPage();
    await press(page, dialogue.keys);
    const ended = await untilEnded(page);
    for (const part of ['screen', 'stdout', 'stderr', 'exitCode']) {
      const expected = dialogue[part];
      if (expected instanceof RegExp) assert.match(ended[part], expected, part);
      else assert.equal(ended[part], expected, part);
    }
  });
}

test('an Enter after a report line discards nothing and starts nothing', async () => {
  const page = await openPage();
  await typeLine(page, '1,5 2');
  const report = await untilEnded(page);
  assert.equal(report.screen, 'Zadejte a,b:1,5 2\nEInOutError: Invalid numeric input\n');
  assert.equal(report.exitCode, '0');

  await press(page, ['Enter', 'Enter', 'Control+D']);
  assert.deepEqual(await shown(page), report, 'the report, its bytes and its exit code are all still there');
  assert.equal(await page.locator('.run-end').count(), 1, 'no second run began');
  assert.match(report.state, /Ctrl\+Enter/, 'the status names the key that runs the program again');
});

test('Run again and Ctrl+Enter start clean runs below the earlier ones, each closed by its exit code', async () => {
  const page = await openPage();
  await typeLine(page, '1,5 2');
  await untilEnded(page);

  await page.getByRole('button', { name: 'Run again' }).click();
  await untilScreen(page, 'is', PROMPT);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'the new run has the keys');
  await press(page, ['0 0', 'Enter', 'Enter']);
  assert.equal((await untilEnded(page)).exitCode, '0');

  await page.keyboard.press('Control+Enter');
  await untilScreen(page, 'is', PROMPT);
  await press(page, ['1 -3', 'Enter', 'Enter']);
  const { screen, stdout, stderr, exitCode } = await untilEnded(page);
  assert.deepEqual({ screen, stdout, stderr, exitCode }, {
    screen: 'Zadejte a,b:1 -3\n   3.000\n\n', stdout: 'Zadejte a,b:   3.000\r\n', stderr: '', exitCode: '0',
  });
  assert.equal(await page.locator('#log').textContent(),
    'Zadejte a,b:1,5 2\nEInOutError: Invalid numeric input\n[exit code 0]\n' +
    'Zadejte a,b:0 0\nkazde x\n\n[exit code 0]\n' +
    'Zadejte a,b:1 -3\n   3.000\n\n[exit code 0]\n');
});
