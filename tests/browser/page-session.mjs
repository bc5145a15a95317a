// What the browser tests of the page share: the page folder served on 127.0.0.1
// (with gzip, as most servers send it), one headless chromium, a fresh browser
// context for each page (at the screen size a test names), and how to read what
// the page shows.
// ROVNICE_WEB_DIR names another page folder; screenshots go to ROVNICE_ARTEFACTS
// (default build-wasm/browser).
import assert from 'node:assert/strict';
import { after, afterEach, before } from 'node:test';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, root } from '../../tools/browser/chromium.mjs';
import { PROMPT } from '../../tools/browser/page-load.mjs';
import { servePage } from '../../tools/browser/serve-page.mjs';

const webDir = process.env.ROVNICE_WEB_DIR ?? path.join(root, 'build-wasm/web');
const artefacts = process.env.ROVNICE_ARTEFACTS ?? path.join(root, 'build-wasm/browser');
const axePath = createRequire(path.join(root, 'web/package.json')).resolve('axe-core/axe.min.js');

export { PROMPT };
// The failure report on standard error (a regular expression's source).
export const REPORT = 'Exception EInOutError in module rovnice at [0-9A-F]{8}\\.\r\nInvalid numeric input\\.\r\n\r\n';
export const DESKTOP = { viewport: { width: 1280, height: 800 } };
export const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
export const NARROW_PHONE = { viewport: { width: 320, height: 640 }, isMobile: true, hasTouch: true };

let server;
let browser;
const contexts = [];
const heldServers = [];
const problems = [];

// Sets up the server and the browser for the test file that calls it.
export function usePageServer() {
  before(async () => {
    server = await servePage(webDir, { gzip: true });
    browser = await launchChromium();
  });
  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((context) => context.close()));
    for (const held of heldServers.splice(0)) held.close();
    assert.deepEqual(problems.splice(0), [], 'the page reported no error and every request was answered');
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}

// A page in a fresh context (DESKTOP unless told), not yet loaded. Errors of the
// page and requests that fail fail the test.
export async function newPage(device = DESKTOP) {
  const context = await browser.newContext(device);
  contexts.push(context);
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  return page;
}

// The errors and failed requests recorded so far, which the test then expects
// rather than the check after it.
export function takeProblems() {
  return problems.splice(0);
}

export function pageUrl() {
  return server.url;
}

// A fresh page with its program at the prompt; with `clipboard`, one allowed to use
// the clipboard.
export async function openPage(device = DESKTOP, { clipboard = false } = {}) {
  const page = await newPage(device);
  if (clipboard) await allowClipboard(page);
  await page.goto(server.url);
  await untilScreen(page, 'is', PROMPT);
  return page;
}

// Lets the page use the clipboard, as a user who allowed it (`origin`: another
// server's page).
export function allowClipboard(page, origin = server.url) {
  return page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(origin).origin });
}

// Pasting as a user does: the text on the clipboard, then Ctrl+V.
export async function paste(page, text) {
  await page.evaluate((text) => navigator.clipboard.writeText(text), text);
  await page.keyboard.press('Control+V');
}

// Waits until the current run's console text `is`, `endsWith` or `includes` `text`;
// fails at once when the run ends without it.
export async function untilScreen(page, how, text) {
  const has = ([how, text]) => {
    const screen = document.getElementById('screen-text')?.textContent ?? '';
    return how === 'is' ? screen === text : screen[how](text);
  };
  await page.waitForFunction(`(${has})(${JSON.stringify([how, text])}) ||
                              document.getElementById('run-again')?.disabled === false`);
  const screen = await page.evaluate(() => document.getElementById('screen-text')?.textContent);
  assert.ok(await page.evaluate(has, [how, text]),
            `the console ${how} ${JSON.stringify(text)}, not ${JSON.stringify(screen)} (${await page.textContent('#state')})`);
}

// What the page shows: the current run's console text, the typed line, the bytes
// of both panels (read back from their hex rows, whose offsets must count the
// bytes before them in hex), the exit code and the status.
export async function shown(page) {
  const seen = await page.evaluate(() => {
    const rows = (id) => [...document.getElementById(id).children].map((row) => row.textContent);
    return {
      screen: document.getElementById('screen-text').textContent,
      line: document.getElementById('typed').textContent,
      stdoutRows: rows('stdout-bytes'),
      stderrRows: rows('stderr-bytes'),
      exitCode: document.getElementById('exit-code').textContent,
      state: document.getElementById('state').textContent,
    };
  });
  const { stdoutRows, stderrRows, ...rest } = seen;
  return { ...rest, stdout: bytesOf(stdoutRows, 'stdout'), stderr: bytesOf(stderrRows, 'stderr') };
}

function bytesOf(rows, name) {
  const bytes = [];
  for (const row of rows) {
    const match = /^([0-9A-F]{4}) {2}((?:[0-9A-F]{2} )*[0-9A-F]{2})/.exec(row);
    assert.ok(match, `${name} row "${row}" is offset and hex`);
    assert.equal(match[1], bytes.length.toString(16).toUpperCase().padStart(4, '0'), `${name} row offset`);
    bytes.push(...match[2].split(' ').map((pair) => parseInt(pair, 16)));
  }
  return String.fromCharCode(...bytes);
}

// Waits for the run's end, or for its stop, and returns what the page shows.
export async function untilEnded(page) {
  await page.waitForFunction(() => !document.getElementById('run-again').disabled);
  return shown(page);
}

export async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// Keys as a user presses them: a key name (Enter, Space, Backspace, Control+Z, ...) is
// pressed, any other text typed.
export async function press(page, keys) {
  for (const key of keys) {
    if (/^(Enter|Backspace|Tab|Space|Control\+\w+|Arrow\w+)$/.test(key)) await page.keyboard.press(key);
    else await page.keyboard.type(key);
  }
}

// How far the page, or an element of it, is wider than its box: 0 when nothing
// scrolls sideways.
export async function overflow(page, selector = null) {
  return page.evaluate((selector) => {
    const element = selector ? document.querySelector(selector) : document.documentElement;
    return element.scrollWidth - element.clientWidth;
  }, selector);
}

// The violations axe-core finds on the page as it is; axe is put into the page by
// the test only.
export async function accessibilityViolations(page) {
  await page.addScriptTag({ path: axePath });
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.map((violation) => `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target).join(', ')})`);
}

export async function screenshot(page, name) {
  mkdirSync(artefacts, { recursive: true });
  await page.screenshot({ path: path.join(artefacts, name), fullPage: true });
}

// The whole console: every run's text with its closing lines, and the console's notes.
export function consoleText(page) {
  return page.textContent('#log');
}

// A page whose program is held back until `release()` is called: the wasm does not
// come (`wait: 'wasm'`), or neither the wasm nor the page's scripts after the
// console (`wait: 'scripts'`). The page is loaded as far as it can be. `before` sets
// up more of the page before it loads.
export async function openHeldPage(wait, { device = DESKTOP, before = null } = {}) {
  const page = await newPage(device);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(wait === 'wasm' ? '**/rovnice.wasm' : '**/rovnice.js', async (route) => {
    await held;
    await route.continue();
  });
  await before?.(page);
  await page.goto(pageUrl(), { waitUntil: wait === 'wasm' ? 'domcontentloaded' : 'commit' });
  await page.waitForFunction(() => document.activeElement?.id === 'line');
  return { page, release };
}

// A page whose HTML stops before `marker` until `release()` is called, as a page's
// first bytes can on a slow connection; its other files come as usual. `fragment`
// ends its address.
export async function openPageCutAt(marker, device = DESKTOP, fragment = '') {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const cutServer = createServer(async (request, response) => {
    const answer = await fetch(new URL(request.url, server.url));
    const body = Buffer.from(await answer.arrayBuffer());
    response.writeHead(answer.status, { 'Content-Type': answer.headers.get('content-type') });
    if (request.url !== '/') {
      response.end(body);
      return;
    }
    const cut = body.indexOf(marker);
    assert.ok(cut > 0, `the page has ${marker}`);
    response.write(body.subarray(0, cut));
    await held;
    response.end(body.subarray(cut));
  });
  heldServers.push(cutServer);
  await new Promise((resolve) => cutServer.listen(0, '127.0.0.1', resolve));
  const page = await newPage(device);
  await page.goto(`http://127.0.0.1:${cutServer.address().port}/${fragment}`, { waitUntil: 'commit' });
  return { page, release };
}

// Waits until the page has drawn what it changed (the console scrolls once a frame).
export function afterFrames(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Whether the element lies wholly inside the window, and inside its scrolling box
// when `within` names one.
export async function inView(page, selector, within = null) {
  return page.evaluate(([selector, within]) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    const frame = within ? document.querySelector(within).getBoundingClientRect()
      : { top: 0, left: 0, bottom: innerHeight, right: innerWidth };
    return box.top >= frame.top && box.bottom <= frame.bottom && box.left >= frame.left && box.right <= frame.right;
  }, [selector, within]);
}
