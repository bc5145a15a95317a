// The page on every screen and for every reader, in a real browser: no sideways
// scrolling down to 320 CSS px, on-screen Enter, Ctrl+Z and Ctrl+D on a phone, a
// console that screen readers hear, no violation axe-core finds, and a load that
// asks for nothing it does not use. Screenshots at desktop and phone sizes go to
// the test's artefacts.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DESKTOP, NARROW_PHONE, PHONE, PROMPT, accessibilityViolations, newPage, openPage, overflow, pageUrl,
  press, screenshot, shown, takeProblems, untilEnded, untilScreen, usePageServer } from './page-session.mjs';

usePageServer();

const REPORT = /^Exception EInOutError in module rovnice at [0-9A-F]{8}\.\r\nInvalid numeric input\.\r\n\r\n$/;

test('a failure report at 320 × 640: nothing scrolls sideways, neither the page nor a byte panel', async () => {
  const page = await openPage(NARROW_PHONE);
  await press(page, ['abc 1e400', 'Enter']);
  const ended = await untilEnded(page);
  assert.equal(ended.stdout, 'Zadejte a,b:EOverflow: Floating point overflow\r\n');
  assert.match(ended.stderr, REPORT);
  assert.equal(ended.exitCode, '1');
  assert.equal(await overflow(page), 0, 'the page');
  assert.equal(await overflow(page, '#stdout-bytes'), 0, 'standard output');
  assert.equal(await overflow(page, '#stderr-bytes'), 0, 'standard error');
});

// The on-screen keys, tapped on a touch screen: what the dialogue then shows.
const TAPPED = [
  { keys: ['4', 'tap Ctrl+D'], screen: 'Zadejte a,b:4  -0.000\n' },
  { keys: ['tap Ctrl+Z', 'tap Enter'], screen: 'Zadejte a,b:^Z\nkazde x\n' },
  { keys: ['2 4', 'tap Enter', 'tap Enter'], screen: 'Zadejte a,b:2 4\n  -2.000\n\n' },
];

for (const { keys, screen } of TAPPED) {
  test(`on-screen keys on a phone: ${keys.join(', ')}`, async () => {
    const page = await openPage(PHONE);
    for (const key of keys) {
      if (key.startsWith('tap ')) await page.getByRole('button', { name: key.slice(4), exact: true }).tap();
      else await page.keyboard.type(key);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'the phone keyboard stays up');
    }
    const ended = await untilEnded(page);
    assert.equal(ended.screen, screen);
    assert.equal(ended.exitCode, '0');
  });
}

test('every control is at least 24 × 24 px on a phone', async () => {
  const page = await openPage(PHONE);
  for (const button of await page.getByRole('button').all()) {
    const { width, height } = await button.boundingBox();
    assert.ok(width >= 24 && height >= 24, `${await button.textContent()}: ${width} × ${height}`);
  }
});

test('a reader hears the console as a log, the status as it changes, and the byte panels summed up', async () => {
  const page = await openPage();
  const log = page.getByRole('log');
  assert.equal(await log.textContent(), PROMPT);
  assert.equal(await page.getByRole('textbox', { name: PROMPT }).count(), 1, 'the line is labelled by the prompt');
  await press(page, ['2 4', 'Enter', 'Enter']);
  await untilEnded(page);
  assert.match(await log.textContent(), /^Zadejte a,b:2 4\n {2}-2\.000\n\n\[exit code 0\]\n$/);
  assert.match(await page.getByRole('status').textContent(), /Ended.*exit code: 0/s);
  assert.deepEqual(await page.locator('.summary').allTextContents(), ['22 bytes, ending with CR LF.', 'No bytes.']);

  await page.keyboard.press('Control+Enter');
  await untilScreen(page, 'is', PROMPT);
  await press(page, ['abc 1e400', 'Enter']);
  await untilEnded(page);
  assert.match(await page.locator('#stderr-summary').textContent(), /^\d+ bytes, ending with CR LF, CR LF\.$/);
});

for (const [name, device] of [['desktop', DESKTOP], ['phone', PHONE]]) {
  test(`axe-core finds no violation at the prompt, after a result and after a failure report (${name})`, async () => {
    const page = await openPage(device);
    assert.deepEqual(await accessibilityViolations(page), [], 'at the prompt');
    await press(page, ['2 4', 'Enter', 'Enter']);
    await untilEnded(page);
    assert.deepEqual(await accessibilityViolations(page), [], 'after a result');
    await page.getByRole('button', { name: 'Run again' }).click();
    await untilScreen(page, 'is', PROMPT);
    await press(page, ['abc 1e400', 'Enter']);
    await untilEnded(page);
    assert.deepEqual(await accessibilityViolations(page), [], 'after a failure report');
    await screenshot(page, `page-${name}.png`);
  });
}

// A program that cannot come or cannot be compiled: the page says why, in words,
// and offers another try.
const BROKEN_LOADS = [
  { what: 'missing', answer: { status: 404, body: '' }, problems: [/^404 for .*\/rovnice\.wasm$/],
    says: /^The program could not be loaded: rovnice\.wasm: 404 Not Found\./ },
  { what: 'not wasm', answer: { status: 200, contentType: 'application/wasm', body: 'not a program' }, problems: [],
    says: /^The program could not be loaded: .*WebAssembly\.Module\(\)/ },
];

for (const { what, answer, problems, says } of BROKEN_LOADS) {
  test(`a program that cannot load (${what}): the status says why`, async () => {
    const page = await newPage();
    await page.route('**/rovnice.wasm', (route) => route.fulfill(answer));
    await page.goto(pageUrl());
    const ended = await untilEnded(page);
    assert.match(ended.state, says);
    assert.equal(ended.screen, '');
    assert.equal(ended.exitCode, '–');
    const seen = takeProblems();
    assert.equal(seen.length, problems.length, seen.join(', '));
    problems.forEach((problem, at) => assert.match(seen[at], problem));
  });
}

test('the load asks only for the page (its style inside), its script and the wasm, which starts from the head', async () => {
  const page = await newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await page.goto(pageUrl());
  await untilScreen(page, 'is', PROMPT);
  assert.deepEqual(asked.sort(), ['/', '/rovnice.js', '/rovnice.wasm']);
  // A headless browser asks for no favicon.ico; a browser with a window would,
  // unless the page has an icon that needs no request.
  assert.match(await page.getAttribute('link[rel="icon"]', 'href'), /^data:/);
  const early = await page.evaluate(() => {
    const wasm = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/rovnice.wasm'));
    return wasm.startTime < performance.getEntriesByType('navigation')[0].domInteractive;
  });
  assert.ok(early, 'the wasm is asked for before the page is parsed, not after its scripts');
  assert.deepEqual((await shown(page)).stdout, PROMPT);
});
