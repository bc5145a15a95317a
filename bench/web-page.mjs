// The web page's cost to a visitor, in headless chromium: the bytes transferred
// (served gzip-compressed, as most web servers send them) and the time from the
// start of loading to the prompt on the console, the median of RUNS loads with an
// empty cache, on the bare loopback and on a slow connection (1.6 Mbit/s down,
// 750 kbit/s up, 562.5 ms round trip, about DevTools' "Fast 3G").
//   node bench/web-page.mjs [RUNS]        (after the build-wasm build)
import path from 'node:path';

import { launchChromium, root } from '../tests/browser/chromium.mjs';
import { servePage } from '../tests/browser/serve-page.mjs';

const runs = Number(process.argv[2] ?? 10);
const webDir = process.env.ROVNICE_WEB_DIR ?? path.join(root, 'build-wasm/web');
const PROMPT = 'Zadejte a,b:';
const SLOW = { offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// One load in a fresh context: transferred bytes and milliseconds to the prompt.
async function load(browser, url, conditions) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (conditions) await session.send('Network.emulateNetworkConditions', conditions);
  let transferred = 0;
  session.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
  await page.goto(url, { waitUntil: 'commit' });
  const handle = await page.waitForFunction((prompt) => {
    return document.getElementById('screen-text')?.textContent === prompt && performance.now();
  }, PROMPT, { polling: 'raf', timeout: 60000 });
  const toPrompt = await handle.jsonValue();
  await context.close();
  return { transferred, toPrompt };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const server = await servePage(webDir, { gzip: true });
const browser = await launchChromium();
try {
  for (const [name, conditions] of [['loopback', null], ['slow connection', SLOW]]) {
    const results = [];
    for (let i = 0; i < runs; i++) results.push(await load(browser, server.url, conditions));
    const times = results.map((r) => r.toPrompt);
    console.log(`${name}: ${results[0].transferred} bytes transferred; load to prompt ` +
                `median ${median(times).toFixed(0)} ms (${Math.min(...times).toFixed(0)}-` +
                `${Math.max(...times).toFixed(0)} ms, ${runs} loads)`);
  }
} finally {
  await browser.close();
  server.close();
}
