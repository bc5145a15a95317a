// A link that replays a dialogue: "Copy link" puts the run's input into the page's
// address (its fragment) and onto the clipboard; opening the address runs the
// program once on that input, typed as it was typed, and shows the same run. A
// fragment that is not such an input opens the page as usual, and the console
// says why; whatever a link holds is text, never markup.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DESKTOP, PHONE, PROMPT, allowClipboard, consoleText, newPage, openPageCutAt, pageUrl, press, untilEnded,
  untilScreen, usePageServer } from './page-session.mjs';

usePageServer();

async function openPageWithClipboard(device, address = pageUrl()) {
  const page = await newPage(device);
  await allowClipboard(page);
  await page.goto(address);
  return page;
}

const LONG = `2${' '.repeat(150)}-4 ${'7'.repeat(446)}`;
const MARKUP = '<img id="injected" src="x" onerror="document.title=1">';
const LINKED = [
  { name: 'a report line', device: PHONE, keys: ['1,5 2', 'Enter'] },
  { name: 'Ctrl+Z in a line', device: DESKTOP, keys: ['2', 'Control+Z', ' 4', 'Enter'] },
  { name: 'a line of 600 characters', device: DESKTOP, keys: [LONG, 'Enter', 'Enter'] },
  { name: 'Ctrl+D after a number', device: PHONE, keys: ['4', 'Control+D'] },
  { name: 'markup and letters beyond ASCII', device: DESKTOP, keys: [`${MARKUP} č`, 'Enter'] },
];

for (const { name, device, keys } of LINKED) {
  test(`a link replays a run with ${name}`, async () => {
    const page = await openPageWithClipboard(device);
    await untilScreen(page, 'is', PROMPT);
    await press(page, keys);
    const ran = await untilEnded(page);
    await page.getByRole('button', { name: 'Copy link' }).click();
    await page.waitForFunction(() => document.getElementById('link-note').textContent !== '');
    assert.equal(await page.textContent('#link-note'), 'Link copied; the address bar has it too.');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, page.url());
    assert.match(new URL(link).hash, /^#input=/);

    const replayed = await openPageWithClipboard(device, link);
    const again = await untilEnded(replayed);
    for (const part of ['screen', 'stdout', 'stderr', 'exitCode']) assert.equal(again[part], ran[part], part);
    assert.equal(await consoleText(replayed), await consoleText(page), 'one run, the same');
    assert.equal(await replayed.$('#injected'), null, 'the input is text, not markup');
  });
}

test('a link\'s input is typed once: Run again starts a run of its own, and a link opened over the page replays', async () => {
  const page = await newPage();
  await page.goto(`${pageUrl()}#input=0%205%0A%0A`);
  assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:0 5\nzadne x\n\n');
  await page.keyboard.press('Control+Enter');
  await untilScreen(page, 'is', PROMPT);
  await press(page, ['1 -3', 'Enter', 'Enter']);
  assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:1 -3\n   3.000\n\n');

  await page.evaluate(() => { location.hash = '#input=2%204%0A%0A'; });
  await page.waitForFunction(() => document.getElementById('screen-text')?.textContent.startsWith('Zadejte a,b:2 4'));
  assert.equal((await untilEnded(page)).screen, 'Zadejte a,b:2 4\n  -2.000\n\n');
  assert.equal(await page.locator('.run-end').count(), 1, 'opened as a new page');
});

test('keys typed while a link loads come after the link\'s input', async () => {
  const { page, release } = await openPageCutAt('<main>', DESKTOP, '#input=2%204%0A');
  await page.waitForSelector('h1');
  assert.equal(await page.$('#screen'), null, 'the console is not there yet');
  await press(page, ['7', 'Control+D']);
  release();
  await untilScreen(page, 'is', 'Zadejte a,b:2 4\n  -2.000\n7');
  await untilEnded(page);
  assert.equal(await consoleText(page), 'Zadejte a,b:2 4\n  -2.000\n7\n[exit code 0]\n');
});

// Fragments that are no run's input, and why the console says they are not typed.
const NOT_LINKS = [
  { fragment: '#answer=42', why: 'it does not begin with "#input="' },
  { fragment: '#input=2%204%0', why: 'a percent escape in it is not UTF-8' },
  { fragment: '#input=%C3%28%0A', why: 'a percent escape in it is not UTF-8' },
  { fragment: '#input=1+2%0A', why: 'it holds a character that is not percent-encoded' },
  { fragment: '#input=1%0D%0A', why: 'it holds a CR (%0D), which a typed line cannot' },
  { fragment: '#input=1%04%0A', why: 'a Ctrl+D (%04) can only end it' },
  { fragment: '#input=2%204', why: 'its last line has no Enter (%0A) or Ctrl+D (%04)' },
  { fragment: `#input=${'1'.repeat(24000)}%0A`, why: 'it is longer than 24000 characters' },
];

for (const { fragment, why } of NOT_LINKS) {
  test(`an address with ${fragment.slice(0, 24)}${fragment.length > 24 ? '…' : ''} opens the page as usual and says why`,
       async () => {
    const page = await newPage();
    await page.goto(pageUrl() + fragment);
    await untilScreen(page, 'is', PROMPT);
    await press(page, ['2 4', 'Enter', 'Enter']);
    await untilEnded(page);
    assert.equal(await consoleText(page),
      `[The address's input was not typed: ${why}.]\nZadejte a,b:2 4\n  -2.000\n\n[exit code 0]\n`);
  });
}
