// The web page in a real browser: serves build-wasm/web on 127.0.0.1, drives
// Debian's chromium headless through playwright-core, types the dialogues as a
// user would, and checks the console, the byte panels and the exit code.
//   node --test tests/browser/page.test.mjs   (after the build-wasm build and npm ci in web/)
// ROVNICE_WEB_DIR names another page folder; the screenshot goes to
// ROVNICE_ARTEFACTS (default build-wasm/browser).
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, root } from './chromium.mjs';
import { servePage } from './serve-page.mjs';

const webDir = process.env.ROVNICE_WEB_DIR ?? path.join(root, 'build-wasm/web');
const artefacts = process.env.ROVNICE_ARTEFACTS ?? path.join(root, 'build-wasm/browser');

const PROMPT = 'Zadejte a,b:';
let server;
let browser;
let page;
const pageErrors = [];

before(async () => {
  server = await servePage(webDir);
  browser = await launchChromium();
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
});

afterEach(() => {
  assert.deepEqual(pageErrors.splice(0), [], 'the page reported no error');
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page, its program at the prompt.
async function openPage() {
  await page.goto(server.url);
  await page.waitForFunction((prompt) => document.getElementById('screen-text').textContent === prompt, PROMPT);
}

// What the page shows: the console's text, the bytes of both panels (read back
// from their hex rows) and the exit code.
async function shown() {
  return page.evaluate(() => {
    const bytesOf = (id) => [...document.getElementById(id).children].map((row) => {
      const hex = row.textContent.slice(6, 6 + 47).trim();
      return hex === '' ? [] : hex.split(' ').map((pair) => parseInt(pair, 16));
    }).flat();
    const text = (bytes) => String.fromCharCode(...bytes);
    return {
      screen: document.getElementById('screen-text').textContent,
      stdout: text(bytesOf('stdout-bytes')),
      stderr: text(bytesOf('stderr-bytes')),
      exitCode: document.getElementById('exit-code').value,
    };
  });
}

async function untilEnded() {
  await page.waitForFunction(() => document.getElementById('exit-code').value !== '–');
  return shown();
}

async function typeLine(text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

test('the prompt is there before any key is pressed', async () => {
  await openPage();
  assert.deepEqual(await shown(), { screen: PROMPT, stdout: PROMPT, stderr: '', exitCode: '–' });
});

test('a root, then the wait for Enter, then exit code 0', async () => {
  await openPage();
  await typeLine('2 4');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.endsWith('-2.000\n'));
  const beforeEnter = await shown();
  assert.equal(beforeEnter.screen, 'Zadejte a,b:2 4\n  -2.000\n');
  assert.equal(beforeEnter.stdout, 'Zadejte a,b:  -2.000\r\n');
  assert.equal(beforeEnter.exitCode, '–', 'the program waits for one more Enter');

  await page.keyboard.press('Enter');
  assert.deepEqual(await untilEnded(), {
    screen: 'Zadejte a,b:2 4\n  -2.000\n\n', stdout: 'Zadejte a,b:  -2.000\r\n', stderr: '', exitCode: '0',
  });
  mkdirSync(artefacts, { recursive: true });
  await page.screenshot({ path: path.join(artefacts, 'page.png'), fullPage: true });
});

// Whole dialogues: the keys (a key name is pressed, other text typed), then what
// the console shows, the bytes of both streams and the exit code.
const REPORT = 'Exception EInOutError in module rovnice at [0-9A-F]{8}\\.\r\nInvalid numeric input\\.\r\n\r\n';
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
    await openPage();
    for (const key of dialogue.keys) {
      if (/^(Enter|Control\+.)$/.test(key)) await page.keyboard.press(key);
      else await page.keyboard.type(key);
    }
    const ended = await untilEnded();
    for (const part of ['screen', 'stdout', 'stderr', 'exitCode']) {
      const expected = dialogue[part];
      if (expected instanceof RegExp) assert.match(ended[part], expected, part);
      else assert.equal(ended[part], expected, part);
    }
  });
}

test('Enter after the end runs the program again from a clean state', async () => {
  await openPage();
  await typeLine('0 0');
  await page.keyboard.press('Enter');
  assert.equal((await untilEnded()).exitCode, '0');
  await page.keyboard.press('Enter');
  await page.waitForFunction((prompt) => document.getElementById('screen-text').textContent === prompt, PROMPT);
  await typeLine('1 -3');
  await page.keyboard.press('Enter');
  assert.deepEqual(await untilEnded(), {
    screen: 'Zadejte a,b:1 -3\n   3.000\n\n', stdout: 'Zadejte a,b:   3.000\r\n', stderr: '', exitCode: '0',
  });
});
