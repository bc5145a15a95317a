// The page on every screen and for every reader, in a real browser: no sideways
// scrolling down to 320 CSS px, the outcome of a run always in view, on-screen
// Enter, Ctrl+Z and Ctrl+D on a phone, a console that screen readers hear, both
// colour schemes, no violation axe-core finds, and a small load that asks for
// nothing it does not use. Screenshots at desktop and phone sizes, in both schemes,
// go to the test's artefacts.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { countTransferred } from '../../tools/browser/page-load.mjs';
import { DESKTOP, NARROW_PHONE, PHONE, PROMPT, REPORT, accessibilityViolations, afterFrames, inView, newPage, openPage,
  overflow, pageUrl, paste, press, screenshot, shown, takeProblems, untilEnded, untilScreen, usePageServer }
  from './page-session.mjs';

usePageServer();

test('a failure report at 320 × 640: nothing scrolls sideways, neither the page nor a byte panel', async () => {
  const page = await openPage(NARROW_PHONE);
  await press(page, ['abc 1e400', 'Enter']);
  const ended = await untilEnded(page);
  assert.equal(ended.stdout, 'Zadejte a,b:EOverflow: Floating point overflow\r\n');
  assert.match(ended.stderr, new RegExp(`^${REPORT}$`));
  assert.equal(ended.exitCode, '1');
  assert.equal(await overflow(page), 0, 'the page');
  assert.equal(await overflow(page, '#stdout-bytes'), 0, 'standard output');
  assert.equal(await overflow(page, '#stderr-bytes'), 0, 'standard error');
});

// The status and the exit code stay on the screen, without scrolling, on small
// screens and after any number of runs: the console keeps a bounded height and
// scrolls itself to its newest line.
const OUTCOME_IN_VIEW = [
  { size: '320 × 640', device: NARROW_PHONE, runs: 4 },
  { size: '280 × 560', device: { ...NARROW_PHONE, viewport: { width: 280, height: 560 } }, runs: 3 },
  { size: '1280 × 800', device: DESKTOP, runs: 12 },
];

for (const { size, device, runs } of OUTCOME_IN_VIEW) {
  test(`the status, the exit code and the console's newest line stay in view at ${size}, ${runs} runs`, async () => {
    const page = await openPage(device);
    for (let run = 1; run <= runs; run++) {
      if (run > 1) {
        await page.keyboard.press('Control+Enter');
        await untilScreen(page, 'is', PROMPT);
      }
      await press(page, ['abc 1e400', 'Enter']);
      await untilEnded(page);
      await afterFrames(page);
      assert.ok(await inView(page, '#status'), `the status, after run ${run}`);
      assert.equal(await page.textContent('#exit-code'), '1');
      assert.ok(await inView(page, '#log > :last-child', '#screen'), `the newest line, after run ${run}`);
      assert.ok(await inView(page, '#screen'), `the console, after run ${run}`);
    }
  });
}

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

// The page follows the colour scheme the reader chose; its text, body and byte
// panels as much as its console.
const luminance = (colour) => {
  const [r, g, b] = colour.match(/\d+/g).map((part) => Number(part) / 255)
    .map((part) => (part <= 0.03928 ? part / 12.92 : ((part + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};

for (const [name, device] of [['desktop', DESKTOP], ['phone', PHONE]]) {
  for (const scheme of ['light', 'dark']) {
    test(`axe-core finds no violation at the prompt, after a result and after a failure report (${name}, ${scheme} scheme)`,
         async () => {
      const page = await openPage({ ...device, colorScheme: scheme });
      const colours = await page.evaluate(() => [document.body, document.getElementById('stdout-bytes')]
        .map((element) => [getComputedStyle(element).backgroundColor, getComputedStyle(element).color]));
      for (const [background, text] of colours) {
        const darkOnLight = luminance(background) > luminance(text);
        assert.equal(darkOnLight, scheme === 'light', `${text} on ${background} in the ${scheme} scheme`);
      }
      assert.deepEqual(await accessibilityViolations(page), [], 'at the prompt');
      await press(page, ['2 4', 'Enter', 'Enter']);
      await untilEnded(page);
      assert.deepEqual(await accessibilityViolations(page), [], 'after a result');
      await page.getByRole('button', { name: 'Run again' }).click();
      await untilScreen(page, 'is', PROMPT);
      await press(page, ['abc 1e400', 'Enter']);
      await untilEnded(page);
      assert.deepEqual(await accessibilityViolations(page), [], 'after a failure report');
      await screenshot(page, `page-${name}${scheme === 'dark' ? '-dark' : ''}.png`);
    });
  }
}

// What a screen reader is told: the page's live regions in Chromium's accessibility
// tree (through DevTools), each with how it speaks and the text in it.
async function liveRegions(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textOf = (node) => (node.role?.value === 'StaticText' ? node.name.value
    : (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(textOf).join(''));
  const regions = {};
  for (const node of nodes.filter((node) => !node.ignored)) {
    const property = (name) => node.properties?.find((each) => each.name === name)?.value.value;
    if (property('live') && property('live') !== 'off') {
      regions[node.role.value] = { live: property('live'), atomic: property('atomic'), text: textOf(node) };
    }
  }
  return regions;
}

test('a screen reader is told the program\'s text, each run\'s end, the status, and why keys do nothing after the end',
     async () => {
  const page = await openPage(DESKTOP, { clipboard: true });
  await paste(page, '2 4\n\n3\n');
  await untilEnded(page);
  await page.keyboard.type('x');
  const regions = await liveRegions(page);
  assert.deepEqual(regions.log, {
    live: 'polite', atomic: false, text: 'Zadejte a,b:2 4\n  -2.000\n\n[exit code 0]\n[1 line not read]\n',
  });
  assert.deepEqual(regions.generic, {
    live: 'polite', atomic: false,
    text: 'The program has ended: keys start nothing. Run again (Ctrl+Enter) starts a new run.',
  });
  assert.equal(regions.status.live, 'polite');
  assert.equal(regions.status.atomic, true, 'the status is read whole when it changes');
  assert.match(regions.status.text, /^Ended\. Run again: the button or Ctrl\+Enter\s*exit code: 0\s*$/);
  assert.deepEqual(Object.keys(regions).sort(), ['generic', 'log', 'status'], 'the typed line is not read twice');
});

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

test('the load asks only for the page (its style inside), its script and the wasm, which starts from the head, 43,000 bytes at most', async () => {
  const page = await newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  const counted = await countTransferred(page);
  await page.goto(pageUrl());
  await untilScreen(page, 'is', PROMPT);
  assert.deepEqual(asked.sort(), ['/', '/rovnice.js', '/rovnice.wasm']);
  assert.ok(counted.transferred() <= 43000, `${counted.transferred()} bytes transferred with gzip, at most 43,000`);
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
