// Debian's chromium, headless, through playwright-core from web/node_modules: no
// browser is downloaded, and nothing reaches beyond the machine.
// ROVNICE_CHROMIUM names another browser.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.ROVNICE_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}
