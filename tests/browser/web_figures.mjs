// Prints the browser build's download sizes and, over several page loads in
// headless Chromium, the time from navigation to the first state payload.
//   node web_figures.mjs WEB_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
let total = 0;
console.log('| file | bytes |\n|---|---|');
for (const name of ['game.wasm', 'game.js', 'game.data']) {
  const file = path.join(webDir, name);
  const size = fs.existsSync(file) ? fs.statSync(file).size : 0;
  total += size;
  console.log(`| ${name} | ${size.toLocaleString('en')}${size === 0 ? ' (none)' : ''} |`);
}
console.log(`| total | ${total.toLocaleString('en')} (${(total / 1024 / 1024).toFixed(2)} MB) |`);

const server = await serve(webDir);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jogakmal-figures-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const page = context.pages()[0] || (await context.newPage());
// The page records when its first payload arrives, in the page's own clock.
await page.addInitScript(() => {
  const poll = setInterval(() => {
    const ui = window.__vexoGameUi;
    if (ui && !ui.__timed) {
      const setState = ui.setState;
      ui.__timed = true;
      ui.setState = function (text) {
        if (window.__firstPayloadMs === undefined) {
          window.__firstPayloadMs = performance.now();
        }
        return setState.call(this, text);
      };
      clearInterval(poll);
    }
  }, 0);
});
const times = [];
for (let i = 0; i < 5; i += 1) {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.__firstPayloadMs !== undefined, null, { timeout: 20000 });
  times.push(await page.evaluate(() => window.__firstPayloadMs));
}

// Main-thread time while a question waits for the player, from Chromium's own
// metrics, against the same page's menu-less blank document in the same run.
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
async function mainThreadShare(seconds) {
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await metric();
  const start = Date.now();
  await page.waitForFunction((until) => Date.now() >= until, start + seconds * 1000, { polling: 500 });
  return (await metric() - before) / ((Date.now() - start) / 1000);
}
await page.locator('#start').click();
await page.waitForFunction(() => {
  const list = window.__jogakmalPayloads || [];
  return list.length > 0 && JSON.parse(list.at(-1)).hudVisible;
}, null, { timeout: 20000 });
const questionShare = await mainThreadShare(10);

// The web loop's pass rate, seen from the page: the feedback toast lasts 60
// passes, from the payload that shows it to the one that clears it.
await page.evaluate(() => {
  const ui = window.__vexoGameUi;
  const setState = ui.setState;
  window.__toastTimes = [];
  ui.setState = function (text) {
    window.__toastTimes.push([performance.now(), JSON.parse(text).toastText]);
    return setState.call(this, text);
  };
});
const rates = [];
for (let i = 0; i < 3; i += 1) {
  await page.waitForFunction(() => {
    const list = window.__jogakmalPayloads || [];
    const state = list.length ? JSON.parse(list.at(-1)) : null;
    return state && state.hudVisible && state.toastText === '';
  }, null, { timeout: 20000 });
  await page.evaluate(() => { window.__toastTimes = []; });
  const box = await page.locator('.block').nth(1).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.__toastTimes.some((t) => t[1] !== '') &&
    window.__toastTimes.at(-1)[1] === '', null, { timeout: 20000 });
  const times = await page.evaluate(() => window.__toastTimes);
  const shown = times.find((t) => t[1] !== '')[0];
  const cleared = times.at(-1)[0];
  rates.push(60 / ((cleared - shown) / 1000));
}
console.log(`Web loop: ${(rates.reduce((a, b) => a + b) / rates.length).toFixed(2)} passes a second ` +
  `(from the 60-pass feedback, 3 answers: ${rates.map((r) => r.toFixed(2)).join(', ')}; goal 60 ± 0.5)`);
await page.goto('about:blank');
const blankShare = await mainThreadShare(5);
console.log(`Main thread busy while a question waits: ${(questionShare * 100).toFixed(2)}% of wall time ` +
  `(blank page in the same run: ${(blankShare * 100).toFixed(2)}%; goal at most 1%)`);

await context.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
times.sort((a, b) => a - b);
console.log(`\nFirst payload after navigation: median ${times[2].toFixed(0)} ms ` +
  `(of 5 loads: ${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
