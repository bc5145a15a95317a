// The web page's load against the floor: a trivial emscripten program that only
// writes the prompt into a page, built by this script with the same emscripten and
// the same settings as the page's program (read from the build's own link line),
// served the same way (gzip, 127.0.0.1). PAIRS pairs of loads, page and floor in
// turn (which goes first alternates), each in a fresh browser context with an empty
// cache. Prints both medians of the time from the start of the navigation to the
// prompt, the median of the per-pair ratios (steadier than a ratio of medians on a
// busy machine) and the bytes transferred (gzip, with HTTP headers). The prompt
// counts as there when its text is in the page (what a screen reader hears), and
// again when the browser has first shown the console with text in it (element
// timing's render time).
//   node bench/web-page.mjs [PAIRS] [--slow]    (after the build-wasm build)
// --slow: over an emulated slow connection (1.6 Mbit/s down, 750 kbit/s up, 562.5 ms
// round trip, about DevTools' "Fast 3G") instead of the bare loopback.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, root } from '../tools/browser/chromium.mjs';
import { PROMPT, countTransferred } from '../tools/browser/page-load.mjs';
import { servePage } from '../tools/browser/serve-page.mjs';

const args = process.argv.slice(2);
const pairs = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 21);
const slow = args.includes('--slow');
const build = process.env.ROVNICE_WASM_BUILD ?? path.join(root, 'build-wasm');
const SLOW = { offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// The floor: the prompt written by a program built as the page's program is.
function buildFloor() {
  const linkLine = readFileSync(path.join(build, 'CMakeFiles/rovnice_page.dir/link.txt'), 'utf8');
  const settings = linkLine.split(/\s+/).filter((word) => /^-(O\d|f[\w-]+|s[A-Z_]+=\S+)$/.test(word));
  const folder = path.join(build, 'bench-floor');
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, 'floor.cpp'), `#include <emscripten.h>
EM_JS(void, WriteToPage, (const char* text), { Module.writeConsole(1, UTF8ToString(text)); });
int main() { WriteToPage("${PROMPT}"); }
`);
  writeFileSync(path.join(folder, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title><link rel="icon" href="data:,"></head>
<body><pre id="screen-text" elementtiming="prompt"></pre>
<script src="floor.js"></script>
<script>createRovnice({ writeConsole: (stream, text) => { document.getElementById('screen-text').textContent += text; } });</script>
</body></html>
`);
  execFileSync('em++', [...settings, 'floor.cpp', '-o', 'floor.js'],
               { cwd: folder, env: { ...process.env, NODE_PATH: '/usr/share/nodejs' }, stdio: 'inherit' });
  return { folder, settings };
}

// One load in a fresh context: transferred bytes and milliseconds from the start of
// the navigation to the moment the prompt is in the page, and to the moment it is
// first shown.
async function load(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const { session, transferred } = await countTransferred(page);
  if (slow) await session.send('Network.emulateNetworkConditions', SLOW);
  // The page says when the prompt came on its console: waiting for it with
  // waitForFunction would put Playwright's own script into the page, and its run
  // into the load being measured.
  // The page's console text is in a block of its own (#screen), which element
  // timing must know of before the text comes; the floor's is the <pre> itself.
  await page.addInitScript((prompt) => {
    new PerformanceObserver((entries) => {
      const shown = entries.getEntries().find((entry) => entry.identifier === 'prompt');
      if (shown) console.debug(`prompt shown at ${shown.renderTime}`);
    }).observe({ type: 'element', buffered: true });
    new MutationObserver((changes, observer) => {
      document.getElementById('screen')?.setAttribute('elementtiming', 'prompt');
      if (document.getElementById('screen-text')?.textContent === prompt) {
        console.debug(`prompt at ${performance.now()}`);
        observer.disconnect();
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  }, PROMPT);
  const timeOf = (what) => page.waitForEvent('console', { predicate: (message) => message.text().startsWith(what),
                                                          timeout: 60000 })
    .then((message) => Number(message.text().slice(what.length)));
  const [prompted, shown] = [timeOf('prompt at '), timeOf('prompt shown at ')];
  await page.goto(url, { waitUntil: 'commit' });
  const [toPrompt, toShown] = [await prompted, await shown];
  await context.close();
  // Element timing reports a block's first text only: when the page shows its line
  // (the caret) before the program has written, the prompt's own showing is not seen.
  return { transferred: transferred(), toPrompt, toShown: toShown < toPrompt ? NaN : toShown };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const floor = buildFloor();
const pageServer = await servePage(path.join(build, 'web'), { gzip: true });
const floorServer = await servePage(floor.folder, { gzip: true });
const browser = await launchChromium();
try {
  const results = { page: [], floor: [] };
  for (let pair = 0; pair < pairs; pair++) {
    const order = pair % 2 === 0 ? ['page', 'floor'] : ['floor', 'page'];
    for (const which of order) {
      results[which].push(await load(browser, which === 'page' ? pageServer.url : floorServer.url));
    }
  }
  const ms = (value) => `${value.toFixed(0)} ms`;
  console.log(`${slow ? 'slow connection' : 'loopback'}, ${pairs} pairs; floor built with ${floor.settings.join(' ')}`);
  for (const [key, what] of [['toPrompt', 'load to prompt'], ['toShown', 'load to prompt shown']]) {
    const times = (which) => results[which].map((result) => result[key]).filter(Number.isFinite);
    const unseen = results.page.filter((result) => !Number.isFinite(result[key])).length;
    if (unseen > 0) {
      console.log(`${what}: not measured in ${unseen} of ${pairs} page loads (the console showed its line first)`);
      if (unseen === pairs) continue;
    }
    for (const which of ['page', 'floor']) {
      console.log(`${which}: ${what} median ${ms(median(times(which)))} ` +
                  `(${ms(Math.min(...times(which)))}-${ms(Math.max(...times(which)))})`);
    }
    const ratios = results.page.map((result, pair) => result[key] / results.floor[pair][key]).filter(Number.isFinite);
    console.log(`page / floor, ${what}: median of per-pair ratios ${median(ratios).toFixed(3)} ` +
                `(${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)})`);
  }
  for (const which of ['page', 'floor']) console.log(`${which}: ${results[which][0].transferred} bytes transferred`);
} finally {
  await browser.close();
  pageServer.close();
  floorServer.close();
}
