// Prints the browser build's figures in headless Chromium, each beside a floor
// measured in the same run: what a first visit moves over the wire, the time to
// the first state payload and to the menu on screen (fresh profiles, quiet and
// with every core kept busy), the main thread's share while a question waits
// (against a blank page and a static canvas), and how long the 60-pass feedback
// lasts at display rates from 60 to 144 Hz. Figures, not pass/fail.
//   node web_figures.mjs WEB_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launchProfile } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;

// The floors: a blank page and a canvas of the game's size drawn once.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'jogakmal-floor-'));
fs.writeFileSync(path.join(floorDir, 'blank.html'), '<!doctype html><title>blank</title>');
fs.writeFileSync(path.join(floorDir, 'canvas.html'), `<!doctype html><title>canvas</title>
<canvas id="c" width="1440" height="900"></canvas>
<script>const g = document.getElementById('c').getContext('2d'); g.fillStyle = '#fafaf6';
g.fillRect(0, 0, 1440, 900); g.fillStyle = '#1f4e99'; g.fillRect(100, 100, 600, 300);</script>`);
const floorServer = await serve(floorDir);
const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const list = (values) => values.map((v) => v.toFixed(0)).join(', ');

// When the first payload arrives and when the menu it shows is on screen, in the page's clock.
function timePayloads() {
  const poll = setInterval(() => {
    const ui = window.__vexoGameUi;
    if (!ui) {
      return;
    }
    clearInterval(poll);
    const setState = ui.setState;
    ui.setState = function (text) {
      const result = setState.call(this, text);
      if (window.__firstPayloadMs === undefined) {
        window.__firstPayloadMs = performance.now();
      }
      if (window.__menuShownMs === undefined && JSON.parse(text).menuVisible) {
        requestAnimationFrame(() => { window.__menuShownMs = performance.now(); });
      }
      return result;
    };
  }, 0);
}

async function firstVisit(target, floorTarget) {
  const { context, close } = await launchProfile();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(floorTarget);
    const floor = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    await page.addInitScript(timePayloads);
    await page.goto(target);
    await page.waitForFunction(() => window.__menuShownMs !== undefined, null, { timeout: 30000 });
    return { ...(await page.evaluate(() => ({ payload: window.__firstPayloadMs, menu: window.__menuShownMs }))), floor };
  } finally {
    await close();
  }
}

// A player coming back: the same profile, the offline copy kept and the code compiled before.
async function returnVisits() {
  const { context, close } = await launchProfile();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(timePayloads);
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
      { timeout: 30000 });
    const payload = [];
    const menu = [];
    for (let i = 0; i < 5; i += 1) {
      await page.reload();
      await page.waitForFunction(() => window.__menuShownMs !== undefined, null, { timeout: 30000 });
      const run = await page.evaluate(() => ({ payload: window.__firstPayloadMs, menu: window.__menuShownMs }));
      payload.push(run.payload);
      menu.push(run.menu);
    }
    console.log(`| return visits, quiet (reloads in one profile) | ${median(payload).toFixed(0)} ms (${list(payload)}) | ` +
      `${median(menu).toFixed(0)} ms (${list(menu)}) | | |`);
  } finally {
    await close();
  }
}

async function startVisits(label) {
  const runs = [];
  for (let i = 0; i < 5; i += 1) {
    runs.push(await firstVisit(url, `${floorUrl}blank.html`));
  }
  const payload = runs.map((r) => r.payload);
  const menu = runs.map((r) => r.menu);
  const floor = runs.map((r) => r.floor);
  console.log(`| ${label} | ${median(payload).toFixed(0)} ms (${list(payload)}) | ${median(menu).toFixed(0)} ms ` +
    `(${list(menu)}) | ${median(floor).toFixed(0)} ms | ${(median(payload) / median(floor)).toFixed(1)}× |`);
}

// ---- 1. What a first visit moves: each file once, as the server sent it.
{
  const { context, close } = await launchProfile();
  try {
    const page = context.pages()[0] || (await context.newPage());
    server.requests.length = 0;
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
      { timeout: 30000 });
    const sent = server.requests.filter((r) => r.status === 200);
    const files = [...new Set(sent.map((r) => r.path))];
    const fileOf = (p) => path.join(webDir, p === '/' ? 'index.html' : p);
    // A file with no .gz beside it (a PNG) goes out as it is.
    const gzipSizeOf = (file) => fs.statSync(fs.existsSync(`${file}.gz`) ? `${file}.gz` : file).size;
    const raw = files.reduce((sum, p) => sum + fs.statSync(fileOf(p)).size, 0);
    const gzip = files.reduce((sum, p) => sum + gzipSizeOf(fileOf(p)), 0);
    const wire = sent.reduce((sum, r) => sum + r.bytes, 0);
    console.log('First visit, fresh profile, until the offline copy is kept:\n');
    console.log('| file | bytes | sent as |\n|---|---|---|');
    for (const r of sent) {
      console.log(`| ${r.path} | ${fs.statSync(fileOf(r.path)).size.toLocaleString('en')} | ` +
        `${r.bytes.toLocaleString('en')}${r.encoding ? ` ${r.encoding}` : ''} |`);
    }
    console.log(`\n${sent.length} downloads of ${files.length} files: ${raw.toLocaleString('en')} B raw ` +
      `(goal ≤ 1.0 MB), ${gzip.toLocaleString('en')} B as gzip (goal ≤ 400 KB), ` +
      `${wire.toLocaleString('en')} B over the wire as sent (${kb(wire)})\n`);
  } finally {
    await close();
  }
}

// ---- 2. Time to the first payload and to the menu, fresh profiles, quiet and under load.
console.log('| machine | first payload, median of 5 fresh profiles | menu on screen | blank page loaded (floor) | ratio |');
console.log('|---|---|---|---|---|');
await startVisits('first visits, quiet');
await returnVisits();
const burners = Array.from({ length: os.cpus().length }, () =>
  spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
try {
  await startVisits(`first visits, every core busy (${burners.length} spinning processes)`);
} finally {
  burners.forEach((burner) => burner.kill());
}
console.log('');

// ---- 3. The main thread while nothing happens.
async function mainThreadShare(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  // Settled first: the work right after a navigation or a click is not idling.
  await page.waitForTimeout(5000);
  const before = await metric();
  const start = Date.now();
  await page.waitForFunction((until) => Date.now() >= until, start + seconds * 1000, { polling: 1000 });
  const share = (await metric() - before) / ((Date.now() - start) / 1000);
  await cdp.detach();
  return share;
}
// At the usual window, and on a full-HD and a 4K screen whose system asks for
// more contrast (the page in its high-contrast look, the board scaled up).
const pct = (share) => `${(share * 100).toFixed(3)}%`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
const waiting = [];
for (const [width, height, contrast] of [[1280, 800, null], [1920, 1080, 'more'], [3840, 2160, 'more']]) {
  const { context, close } = await launchProfile({ viewport: { width, height }, contrast });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    await page.waitForFunction(() => (window.__jogakmalPayloads || []).some((p) => JSON.parse(p).menuVisible),
      null, { timeout: 30000 });
    await page.locator('#start').click();
    await page.waitForFunction(() => {
      const all = window.__jogakmalPayloads || [];
      return all.length > 0 && JSON.parse(all.at(-1)).hudVisible;
    }, null, { timeout: 20000 });
    const share = await mainThreadShare(page, 20);
    const memory = await page.evaluate(() => ({ heap: performance.memory ? performance.memory.usedJSHeapSize : 0,
      wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
      highContrast: document.documentElement.classList.contains('high-contrast') }));
    waiting.push({ size: `${width}×${height}${memory.highContrast ? ', high contrast' : ''}`, share, ...memory });
  } finally {
    await close();
  }
}
{
  const { context, close } = await launchProfile();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(`${floorUrl}canvas.html`);
    const canvas = await mainThreadShare(page, 20);
    await page.goto(`${floorUrl}blank.html`);
    const blank = await mainThreadShare(page, 20);
    console.log('| a question waits at | main thread busy over 20 s (TaskDuration; goal ≤ 0.05%) | ' +
      'against a static canvas | JS heap in use | wasm memory |\n|---|---|---|---|---|');
    for (const w of waiting) {
      console.log(`| ${w.size} | ${pct(w.share)} | ${(w.share / Math.max(canvas, 1e-9)).toFixed(1)}× | ` +
        `${mb(w.heap)} | ${mb(w.wasm)} |`);
    }
    console.log(`\nFloors: a static canvas ${pct(canvas)}, a blank page ${pct(blank)}.\n`);
  } finally {
    await close();
  }
}

// ---- 4. The feedback's 60 passes at display rates from 60 to 144 Hz: the page's
// animation frames are paced at the rate, and each answer comes after a wait.
function paceFrames(hz) {
  // One display frame every 1/hz s; every callback asked for before it runs in it.
  const period = 1000 / hz;
  let due = performance.now();
  let waiting = [];
  let timer = null;
  window.requestAnimationFrame = (callback) => {
    waiting.push(callback);
    if (timer === null) {
      due = Math.max(due + period, performance.now());
      timer = setTimeout(() => {
        timer = null;
        const now = performance.now();
        const run = waiting;
        waiting = [];
        run.forEach((f) => f(now));
      }, due - performance.now());
    }
    return waiting.length;
  };
}
console.log('| display rate | toast on screen after a 2 s wait (59 passes: 0.983 s at 60 a second) | passes a second (goal 60 ± 0.5) |\n|---|---|---|');
for (const hz of [60, 75, 90, 120, 144]) {
  const { context, close } = await launchProfile();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(paceFrames, hz);
    await page.goto(url);
    await page.waitForFunction(() => (window.__jogakmalPayloads || []).some((p) => JSON.parse(p).menuVisible),
      null, { timeout: 30000 });
    await page.evaluate(() => {
      const ui = window.__vexoGameUi;
      const setState = ui.setState;
      window.__toastTimes = [];
      ui.setState = function (text) {
        window.__toastTimes.push([performance.now(), JSON.parse(text).toastText]);
        return setState.call(this, text);
      };
    });
    await page.locator('#start').click();
    const lasted = [];
    for (let i = 0; i < 3; i += 1) {
      await page.waitForFunction(() => {
        const all = window.__jogakmalPayloads || [];
        const state = all.length ? JSON.parse(all.at(-1)) : null;
        return state && state.hudVisible && state.toastText === '';
      }, null, { timeout: 20000 });
      await page.waitForTimeout(2000);
      await page.evaluate(() => { window.__toastTimes = []; });
      const box = await page.locator('.block').nth(1).boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForFunction(() => window.__toastTimes.some((t) => t[1] !== '') &&
        window.__toastTimes.at(-1)[1] === '', null, { timeout: 20000 });
      const times = await page.evaluate(() => window.__toastTimes);
      lasted.push((times.at(-1)[0] - times.find((t) => t[1] !== '')[0]) / 1000);
    }
    // The answer's pass shows the toast and already counts one of its 60 passes,
    // so the payload that clears it comes 59 passes later.
    const rates = lasted.map((s) => 59 / s);
    const mean = rates.reduce((a, b) => a + b) / rates.length;
    console.log(`| ${hz} Hz | ${lasted.map((s) => s.toFixed(2)).join(', ')} s | ${mean.toFixed(2)} |`);
  } finally {
    await close();
  }
}

server.close();
floorServer.close();
fs.rmSync(floorDir, { recursive: true, force: true });
