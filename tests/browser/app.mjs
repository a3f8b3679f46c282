// The browser game as an app, in Debian's headless Chromium:
//   node app.mjs WEB_DIR [SCREENSHOT_DIR]
// installable (no installability errors), playable offline after one visit,
// updated by a new build; laid out without overlap from a phone held upright to
// a large monitor; and free of axe-core violations in every state.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import AxeBuilder from '@axe-core/playwright';
import { serve } from './serve.mjs';
import { launchBrowser, launchProfile, makeChecks, readLogOf, replaceStoredLog, waitForStateOf } from './harness.mjs';
import { measurePairs, pairsBelow } from './contrast.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const { check, finish } = makeChecks();

// [width, height, zoom, contrast]: phones upright and on their side, a tablet, a
// laptop at 100 % and at 200 % (half the CSS pixels at twice the density), a
// large monitor; a full-HD and a 4K screen whose system asks for more contrast.
const SIZES = [[360, 640, 1], [320, 480, 1], [740, 360, 1], [768, 1024, 1], [1280, 800, 1], [1280, 800, 2],
  [2560, 1440, 1], [1920, 1080, 1, 'more'], [3840, 2160, 1, 'more']];
const CANVAS_W = 1440;
const OPTION_LINE_HEIGHT = 1.15;
const stoppedRow = /^orvanta_61_word_completion,stopped,[-0-9T:]+,[-0-9T:]+,\d+,ko,0,(1,0|0,1),0,0,[01]\r\n$/;

async function shot(page, name) {
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
  }
}

function stopServer(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// ---- the page's geometry ------------------------------------------------------

// What must stay uncovered, in page pixels: the question board and the option
// buttons, on the canvas or (on a phone) as the page's own elements.
async function guardedRects(page, state) {
  const layout = await page.evaluate(() => window.__jogakmalLayout());
  if (layout === 'stack') {
    const boxes = await page.locator('.stack-question, button.option').evaluateAll((nodes) =>
      nodes.map((node) => node.getBoundingClientRect().toJSON()));
    return { layout, board: boxes.slice(0, 1), options: boxes.slice(1) };
  }
  const canvas = await page.locator('#canvas').boundingBox();
  const scale = canvas.width / CANVAS_W;
  const toPage = (r) => ({ x: canvas.x + r.x * scale, y: canvas.y + r.y * scale, width: r.w * scale,
    height: r.h * scale });
  const question = state.contentBlocks.find((b) => b.lineHeight !== OPTION_LINE_HEIGHT);
  // The question's text rectangle lies 28 px in from the board's sides and 20 from its top and bottom.
  const board = toPage({ x: question.x - 28, y: question.y - 20, w: question.w + 56, h: question.h + 40 });
  const options = state.contentBlocks.filter((b) => b.lineHeight === OPTION_LINE_HEIGHT).map(toPage);
  return { layout, board: [board], options };
}

const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
const inside = (r, w, h) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= w + 0.5 && r.y + r.height <= h + 0.5;

// Whether every element the selector finds can be brought whole into the
// screen by scrolling (nothing is cut by a container that cannot scroll).
async function allReachable(page, selector, width, height) {
  const cut = [];
  for (const handle of await page.locator(selector).elementHandles()) {
    if (!(await handle.isVisible())) {
      continue;
    }
    await handle.scrollIntoViewIfNeeded();
    const box = await handle.boundingBox();
    if (!box || !inside(box, width, height)) {
      cut.push({ text: (await handle.textContent()).trim().slice(0, 20), ...box });
    }
  }
  await page.evaluate(() => window.scrollTo(0, 0));
  return cut;
}

// Every visible element that holds text of its own, with its font size.
function textSizes(page) {
  return page.evaluate(() => {
    const found = [];
    for (const element of document.querySelectorAll('body *')) {
      const own = [...element.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      if (own && element.checkVisibility()) {
        found.push({ what: `${element.tagName.toLowerCase()}#${element.id}.${element.className}`,
          text: element.textContent.trim().slice(0, 20), size: parseFloat(getComputedStyle(element).fontSize) });
      }
    }
    return found;
  });
}

function visibleButtons(page) {
  return page.locator('button').evaluateAll((nodes) => nodes.filter((n) => n.checkVisibility())
    .map((n) => ({ text: n.textContent.trim(), ...n.getBoundingClientRect().toJSON() })));
}

// The page's elements over the board: the status bar and the toast.
async function checkNothingCovers(page, state, name, width, height) {
  const guarded = await guardedRects(page, state);
  const covers = await page.locator('#hud, #toast').evaluateAll((nodes) => nodes
    .filter((n) => n.checkVisibility()).map((n) => ({ id: n.id, ...n.getBoundingClientRect().toJSON() })));
  // A page that scrolls (a phone on its side) may hold the status bar above the
  // screen while the toast shows: it must be reachable, the toast in view.
  const scrollY = await page.evaluate(() => window.scrollY);
  const hits = [];
  for (const cover of covers) {
    for (const rect of guarded.board.concat(guarded.options)) {
      if (overlaps(cover, rect)) {
        hits.push(`${cover.id} ${JSON.stringify(cover)} over ${JSON.stringify(rect)}`);
      }
    }
  }
  check(`${name}: nothing of the page covers the board or the options (${guarded.layout})`,
    hits.length === 0 && guarded.options.length === 4 && covers.length >= 1, hits.join('; '));
  const outside = covers.filter((c) => (c.id === 'toast' ? !inside(c, width, height)
    : !inside({ ...c, y: c.y + scrollY }, width, Number.POSITIVE_INFINITY)));
  check(`${name}: the toast shows inside the screen and the status bar within reach`, outside.length === 0,
    JSON.stringify(outside));
  const quit = await page.locator('#quit').boundingBox();
  check(`${name}: a "메인으로" button during play, at least 48 px both ways`,
    quit !== null && quit.height >= 48 && quit.width >= 48 && (await allReachable(page, '#quit', width, height)).length === 0,
    JSON.stringify(quit));
  const small = guarded.options.filter((r) => r.width < 48 || r.height < 48);
  check(`${name}: every option is at least 48 px both ways`, small.length === 0, JSON.stringify(small));
  const tiny = (await textSizes(page)).filter((t) => t.size < 24);
  check(`${name}: no text under 24 px`, tiny.length === 0, JSON.stringify(tiny));
  const optionSizes = await page.locator(guarded.layout === 'stack' ? 'button.option' : '.block').evaluateAll(
    (nodes) => nodes.map((n) => parseFloat(getComputedStyle(n).fontSize)));
  const least = 0.04 * Math.min(width, height);
  check(`${name}: the option text grows with the screen (at least 4 % of its shorter side, ${least.toFixed(1)} px)`,
    optionSizes.length >= 4 && Math.min(...optionSizes) >= least, JSON.stringify(optionSizes));
}

async function answerOne(page) {
  if (await page.evaluate(() => window.__jogakmalLayout()) === 'stack') {
    await page.locator('button.option').nth(1).click();
  } else {
    const box = await page.locator('.block').nth(2).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

// ---- accessibility ----------------------------------------------------------------

async function checkAxe(page, name) {
  const result = await new AxeBuilder({ page }).analyze();
  const found = result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  check(`axe-core finds nothing in ${name}`, found.length === 0, found.join('; '));
}

// A dialog state the host page is given directly (the end of the game is 120
// answers away): the page's markup is what axe-core checks.
function dialogPayload(kicker, title, body, lines, primary, primaryLabel, secondary, secondaryLabel) {
  return JSON.stringify({ menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
    leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '', modalKicker: kicker,
    modalTitle: title, modalBody: body, modalLines: lines, primaryAction: primary, primaryLabel,
    secondaryAction: secondary, secondaryLabel });
}

// ---- the records panel ---------------------------------------------------------

const pad = (n) => String(n).padStart(2, '0');
const localStamp = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T` +
  `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
const mondayOf = (d) => {
  const day = new Date(d.getFullYear(), d.getMonth(), d.getDate());
  day.setDate(day.getDate() - ((day.getDay() + 6) % 7));
  return day;
};

// A known log a few weeks long, and the figures the panel must show for it.
function knownLog(now) {
  // The game writes 0 in the levels column; the records tell the levels from the answers.
  const sessions = [
    { daysAgo: 70, status: 'completed', seconds: 1500, correct: 100, wrong: 20 },
    { daysAgo: 20, status: 'stopped', seconds: 400, correct: 14, wrong: 4 },
    { daysAgo: 9, status: 'completed', seconds: 1700, correct: 111, wrong: 9 },
    { daysAgo: 2, status: 'stopped', seconds: 95, correct: 0, wrong: 0 },
    { daysAgo: 1, status: 'stopped', seconds: 610, correct: 19, wrong: 5 },
  ];
  let text = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,' +
    'wrong_actions,hints_used,restarts,score\r\n';
  for (const s of sessions) {
    const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - s.daysAgo, 10, 0, 0);
    s.start = start;
    const end = new Date(start.getTime() + s.seconds * 1000);
    text += `orvanta_61_word_completion,${s.status},${localStamp(start)},${localStamp(end)},${s.seconds},ko,` +
      `0,${s.correct},${s.wrong},0,0,${s.correct}\r\n`;
    if (s.daysAgo === 20) {
      text += 'orvanta_61_word_completion,stopped,yesterday,today,1,ko,0,0,0,0,0,0\r\n';
    }
  }
  const thisMonday = mondayOf(now);
  const weeks = Array.from({ length: 8 }, (_, i) => {
    const monday = new Date(thisMonday);
    monday.setDate(monday.getDate() - 7 * (7 - i));
    const seconds = sessions.filter((s) => mondayOf(s.start).getTime() === monday.getTime())
      .reduce((sum, s) => sum + s.seconds, 0);
    const minutes = Math.floor((seconds + 30) / 60);
    return [`${monday.getMonth() + 1}/${monday.getDate()}`, seconds === 0 ? '0분' : minutes > 0 ? `${minutes}분` : '1분 미만'];
  });
  const charted = sessions.filter((s) => s.correct + s.wrong > 0);
  const accuracy = charted.map((s) => `${Math.round(100 * s.correct / (s.correct + s.wrong))}%`);
  const days = [charted[0], charted.at(-1)].map((s) => `${s.start.getMonth() + 1}/${s.start.getDate()}`);
  return { text, weeks, accuracy, days, sessions };
}

const tableRows = (page, selector) => page.locator(`${selector} tbody tr`).evaluateAll((rows) =>
  rows.map((row) => [...row.children].map((cell) => cell.textContent)));

async function checkRecords(page, name, width, height) {
  await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 20000 });
  await replaceStoredLog(page, '');
  await page.locator('#records-open').click();
  await page.locator('#records').waitFor({ state: 'visible' });
  const empty = await page.locator('#records-overview p').allTextContents();
  check(`${name}: a first-time player sees a friendly line instead of empty charts`,
    empty[0] === '아직 기록이 없습니다.' && await page.locator('#records-body').isHidden(), empty.join('|'));
  await checkAxe(page, `the empty records panel at ${name}`);
  await page.keyboard.press('Escape');
  await page.locator('#records').waitFor({ state: 'hidden' });
  check(`${name}: Esc closes the records and the focus goes back to their button`,
    await page.evaluate(() => document.activeElement.id === 'records-open'));

  const now = new Date();
  const known = knownLog(now);
  await replaceStoredLog(page, known.text);
  await page.keyboard.press('Enter');
  await page.locator('#records').waitFor({ state: 'visible' });
  await shot(page, `records-${name}`);
  const overview = await page.locator('#records-overview p').allTextContents();
  check(`${name}: the overview counts sessions, completed games and the highest level reached`,
    overview.join('|') === '모두 5번 했고, 끝까지 마친 게임은 2번입니다.|가장 높이 오른 단계는 20단계입니다.',
    overview.join('|'));
  const note = page.locator('#records-carer-note');
  const noteSize = await note.evaluate((n) => parseFloat(getComputedStyle(n).fontSize));
  const overviewSize = await page.locator('#records-overview p').first()
    .evaluate((n) => parseFloat(getComputedStyle(n).fontSize));
  check(`${name}: skipped lines are a small note for the carer`, await note.textContent() ===
    '읽을 수 없는 줄 1개는 뺐습니다.' && noteSize <= overviewSize && noteSize >= 24, `${noteSize} ${overviewSize}`);
  const days = [await page.locator('#records-first-day').textContent(),
    await page.locator('#records-last-day').textContent()];
  check(`${name}: the first and last days stand under the accuracy chart`,
    JSON.stringify(days) === JSON.stringify(known.days), JSON.stringify(days));
  const accuracy = (await tableRows(page, '#records-accuracy-table')).map((row) => row[1]);
  check(`${name}: the accuracy table holds each session with answers`,
    JSON.stringify(accuracy) === JSON.stringify(known.accuracy), JSON.stringify(accuracy));
  const weeks = await tableRows(page, '#records-weeks-table');
  check(`${name}: practice minutes per week for the last 8 weeks`,
    JSON.stringify(weeks) === JSON.stringify(known.weeks), `${JSON.stringify(weeks)} vs ${JSON.stringify(known.weeks)}`);
  const recent = await tableRows(page, '#records-recent');
  const newest = known.sessions.at(-1);
  check(`${name}: the last sessions, newest first, with their figures`, recent.length === 5 &&
    recent[0].slice(1).join('|') === '중간에 멈춤|4단계|19 / 5|79%|10분' && recent[2][2] === '20단계' &&
    recent[0][0].startsWith(`${newest.start.getMonth() + 1}월 ${newest.start.getDate()}일 (`) &&
    recent[1][4] === '-', JSON.stringify(recent.slice(0, 2)));
  const points = await page.locator('#records-accuracy line').count();
  check(`${name}: the chart draws one point per session with answers`, points === known.accuracy.length);
  // Left to right in time, inside the chart, and higher for a better session.
  const marks = await page.locator('#records-accuracy line').evaluateAll((lines) =>
    lines.map((line) => [Number(line.getAttribute('x1')), Number(line.getAttribute('y1'))]));
  const box = await page.locator('#records-accuracy')
    .evaluate((svg) => ({ width: svg.viewBox.baseVal.width, height: svg.viewBox.baseVal.height }));
  const percents = known.accuracy.map((text) => parseInt(text, 10));
  const inOrder = marks.every(([x, y], i) => x >= 0 && x <= box.width && y >= 0 && y <= box.height &&
    (i === 0 || x > marks[i - 1][0]) &&
    marks.every(([, other], j) => Math.sign(other - y) === Math.sign(percents[i] - percents[j])));
  check(`${name}: each point stands at its session's accuracy, in time order`, inOrder,
    JSON.stringify({ marks, percents }));
  const panel = await page.locator('#records').boundingBox();
  const tiny = (await textSizes(page)).filter((t) => t.size < 24);
  check(`${name}: the records panel fits the screen with no text under 24 px`,
    inside(panel, width, height) && tiny.length === 0, JSON.stringify({ panel, tiny }));
  const summaries = await page.locator('#records details summary').evaluateAll((all) =>
    all.filter((s) => s.getClientRects().length > 0).map((s) => s.getBoundingClientRect().height));
  check(`${name}: "표로 보기" is a target at least 48 px high`, summaries.length > 0 &&
    summaries.every((h) => h >= 48), JSON.stringify(summaries));
  await page.locator('#records details summary').first().click();
  await checkAxe(page, `the records panel at ${name}`);
  const after = await readLogOf(page);
  check(`${name}: viewing the records leaves the log as it was`, after === known.text);
  await page.locator('#records-close').click();
  await page.locator('#records').waitFor({ state: 'hidden' });
}

// ---- the runs -------------------------------------------------------------------------

const server = await serve(webDir);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'jogakmal-app-'));
const browser = await launchBrowser();
let secondServer = null;

try {
  // Installable, offline after one visit, and updated by a new build.
  {
    const { context, close } = await launchProfile();
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url);
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 20000);
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
        { timeout: 30000 });
      const downloads = new Map();
      for (const { path: file, status } of server.requests.filter((r) => r.status === 200)) {
        downloads.set(file, (downloads.get(file) || 0) + 1);
      }
      const twice = [...downloads].filter(([, count]) => count > 1);
      check('a first visit downloads each file once, the page and the offline copy together',
        twice.length === 0 && downloads.has('/') && downloads.has('/game.wasm') && downloads.has('/RESEARCH_BASIS.md'),
        JSON.stringify([...downloads]));
      const licence = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="license"]');
        if (!link) {
          return null;
        }
        const response = await fetch(link.href, { cache: 'no-store' });
        return { type: response.headers.get('content-type'), text: await response.text() };
      });
      check('the page links the licence, which the bundle carries as text',
        licence !== null && /^text\/plain/.test(licence.type) && licence.text.includes('Apache License') &&
        licence.text.includes('Version 2.0'), JSON.stringify(licence && licence.type));
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check('the page reports no installability errors', installabilityErrors.length === 0,
        JSON.stringify(installabilityErrors));
      const manifest = await cdp.send('Page.getAppManifest');
      const parsed = JSON.parse(manifest.data || '{}');
      check('the manifest reads without errors and names the game', manifest.errors.length === 0 &&
        parsed.name === '조각말' && parsed.display === 'standalone', JSON.stringify(manifest.errors));

      // The documents the guide names open as themselves, not as the game's page.
      const documents = ['LICENSE.txt', 'THIRD_PARTY_NOTICES.txt', 'RESEARCH_BASIS.md'];
      const openDocuments = async () => {
        const texts = [];
        const tab = await context.newPage();
        for (const name of documents) {
          const response = await tab.goto(url + name);
          texts.push(response ? await response.text() : '');
        }
        await tab.close();
        return texts;
      };
      const isDocument = (texts) => texts[0].includes('Apache License') && texts[1].includes('FreeType') &&
        texts[2].length > 0 && texts.every((text) => !text.includes('<html'));
      const online = await openDocuments();
      check('under the offline copy, the licence, the notices and the research basis open as themselves',
        isDocument(online), online.map((text) => text.slice(0, 40)).join(' | '));

      await stopServer(server);
      const offlineDocuments = await openDocuments();
      check('once opened, they open with no network too', isDocument(offlineDocuments),
        offlineDocuments.map((text) => text.slice(0, 40)).join(' | '));
      const reachable = await page.evaluate(() => fetch(`probe-${Date.now()}`, { cache: 'no-store' })
        .then(() => true, () => false));
      check('the server is gone', !reachable);
      await page.reload();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu with no network', 20000);
      await page.locator('#start').click();
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question with no network');
      await answerOne(page);
      await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback with no network');
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'the next question');
      await page.keyboard.press('Escape');
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu after Esc');
      const log = await readLogOf(page);
      const rows = log.split('\r\n').slice(1).join('\r\n');
      check('with no network, a reload plays a question and records its row', stoppedRow.test(rows),
        JSON.stringify(log));

      // A new build on the same address: its worker takes over and drops the old cache.
      const next = path.join(scratch, 'next');
      fs.cpSync(webDir, next, { recursive: true });
      const nextHost = path.join(next, 'host.js');
      const oldHostHash = crypto.createHash('sha256').update(fs.readFileSync(nextHost)).digest('hex');
      fs.appendFileSync(nextHost, "\nwindow.__jogakmalBuildMark = 'next';\n");
      const newHostHash = crypto.createHash('sha256').update(fs.readFileSync(nextHost)).digest('hex');
      // The changed files' precompressed copies would be stale: a host would send them.
      for (const stale of ['host.js.gz', 'host.js.br', 'sw.js.gz', 'sw.js.br']) {
        fs.rmSync(path.join(next, stale), { force: true });
      }
      const worker = path.join(next, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
        .replace(/const VERSION = '[^']*'/, "const VERSION = 'next-build'")
        .replace(`['host.js', '${oldHostHash}']`, `['host.js', '${newHostHash}']`));
      secondServer = await serve(next, port);
      await page.reload();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu while the new build installs', 20000);
      const cachesNow = () => page.evaluate(() => caches.keys().then((names) => names.join()));
      for (const start = Date.now(); await cachesNow() !== 'jogakmal-next-build';) {
        if (Date.now() - start > 30000) {
          throw new Error(`the new build did not take over: ${await cachesNow()}`);
        }
        await page.waitForTimeout(200);
      }
      await page.reload();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu of the new build', 20000);
      check('a new build replaces the old one and its cache', await page.evaluate(() =>
        window.__jogakmalBuildMark === 'next'));
      check('the log outlives the update', (await readLogOf(page)) === log);
    } catch (error) {
      check('the offline and update run', false, String(error && error.stack || error));
    } finally {
      await close();
    }
  }

  // Each screen size: menu, question, feedback; the phone also a dialog.
  const layoutServer = await serve(webDir);
  const online = `http://127.0.0.1:${layoutServer.address().port}/`;
  for (const [screenWidth, screenHeight, zoom, contrast] of SIZES) {
    // Zoomed, the page has fewer CSS pixels at a higher density.
    const width = screenWidth / zoom;
    const height = screenHeight / zoom;
    const small = screenWidth < 1000;
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: zoom, hasTouch: small,
      isMobile: small, contrast: contrast || null });
    const page = await context.newPage();
    const name = `${screenWidth}x${screenHeight}${zoom === 1 ? '' : ` at ${zoom * 100}%`}` +
      `${contrast ? ' with more contrast' : ''}`;
    // Every pair of colours on screen, where the system asks for more contrast.
    const checkPairs = async (what) => {
      if (contrast) {
        const low = pairsBelow(await measurePairs(page), true);
        check(`${name}: every pair of colours in ${what} reaches 7:1 for text and 3:1 for the rest`, low.length === 0,
          JSON.stringify(low));
      }
    };
    const full = zoom === 1 && (screenWidth === 1280 || screenWidth === 360);
    try {
      await page.goto(online);
      const firstMenu = await waitForStateOf(page, (s) => s.menuVisible, `the menu at ${name}`, 20000);
      check(`${name}: the page starts in the look the system asks for`,
        Boolean(firstMenu.highContrast) === Boolean(contrast) &&
        await page.evaluate(() => document.documentElement.classList.contains('high-contrast')) === Boolean(contrast));
      await shot(page, `menu-${name}`);
      const menuButtons = await visibleButtons(page);
      const cutInMenu = await allReachable(page, '#menu h2, #menu p, #menu button', width, height);
      check(`${name}: the menu's title, texts and buttons are whole on screen or a scroll away, buttons at least 48 px`,
        menuButtons.length === 6 && menuButtons.every((b) => b.width >= 48 && b.height >= 48) &&
        cutInMenu.length === 0, JSON.stringify({ menuButtons, cutInMenu }));
      await checkPairs('the menu');

      // The settings panel: whole on every screen, large type, large targets.
      await page.locator('#settings-open').click();
      const panel = await waitForStateOf(page, (s) => s.settings, 'the settings panel');
      await page.locator('#settings').waitFor({ state: 'visible' });
      await shot(page, `settings-${name}`);
      const settingButtons = await visibleButtons(page);
      const cutInSettings = await allReachable(page, '#settings h2, #settings button', width, height);
      const tinyInSettings = (await textSizes(page)).filter((t) => t.size < 24);
      check(`${name}: the settings panel is whole on screen or a scroll away, buttons at least 48 px, text at least 24 px`,
        settingButtons.length === panel.settings.toggles.length + 1 && settingButtons.every((b) => b.width >= 48 && b.height >= 48) &&
        cutInSettings.length === 0 && tinyInSettings.length === 0,
        JSON.stringify({ settingButtons, cutInSettings, tinyInSettings }));
      await checkPairs('the settings panel');
      await page.locator('#settings-back').click();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu from the settings');
      if (full) {
        await checkAxe(page, `the menu at ${name}`);
        // The menu's button puts the page in full screen and back; the board fills it.
        const fullScreen = page.locator('#fullscreen');
        // The label follows the browser's fullscreenchange event, which comes a frame after the change.
        const labelBecomes = (text) => page.waitForFunction((wanted) =>
          document.getElementById('fullscreen').textContent === wanted, text, { timeout: 5000 })
          .then(() => text, async () => fullScreen.textContent());
        await fullScreen.click();
        await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
        const label = await labelBecomes('전체 화면 끄기');
        await fullScreen.click();
        await page.waitForFunction(() => document.fullscreenElement === null);
        const back = await labelBecomes('전체 화면');
        check(`${name}: the menu's full-screen button fills the screen and its label offers the way back`,
          label === '전체 화면 끄기' && back === '전체 화면', `${label} / ${back}`);
      }

      await page.locator('#start').click();
      const question = await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question');
      await page.waitForFunction(() => document.querySelector('#hud-center').textContent !== '');
      await shot(page, `question-${name}`);
      await checkNothingCovers(page, question, `${name} question`, width, height);
      await checkPairs('a question');
      if (screenWidth >= 1920) {
        // The board as large as the window lets a 16:10 box be.
        const canvas = await page.locator('#canvas').boundingBox();
        const largest = Math.min(width, height * 16 / 10);
        check(`${name}: the board fills the window (${Math.round(canvas.width)} of ${Math.round(largest)} px wide)`,
          canvas.width >= 0.95 * largest && canvas.width <= largest + 0.5, JSON.stringify(canvas));
      }
      if (full) {
        await checkAxe(page, `a question at ${name}`);
      }

      await answerOne(page);
      const feedback = await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
      await page.waitForFunction(() => document.querySelector('#toast').textContent !== '');
      await shot(page, `feedback-${name}`);
      await checkNothingCovers(page, feedback, `${name} feedback`, width, height);
      await checkPairs('the feedback');
      if (full) {
        await checkAxe(page, `the feedback at ${name}`);
      }

      // The way out of a question on every layout: the session ends as stopped.
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'the next question');
      const rowsBefore = (await readLogOf(page)).split('\r\n').filter(Boolean).length;
      await page.locator('#quit').click();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu after "메인으로"');
      const rowsAfter = (await readLogOf(page)).split('\r\n').filter(Boolean);
      check(`${name}: "메인으로" during play goes to the menu and writes one stopped row`,
        rowsAfter.length === Math.max(2, rowsBefore + 1) && /,stopped,/.test(rowsAfter.at(-1)), rowsAfter.at(-1));

      if (full) {
        // One Esc press leaves a question, in the second game as in the first.
        for (const game of [1, 2]) {
          await page.locator('#start').click();
          await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', `a question of game ${game}`);
          // As a person presses it: the key comes up only after the menu has shown.
          await page.keyboard.down('Escape');
          const left = await waitForStateOf(page, (s) => s.menuVisible, `the menu after one Esc in game ${game}`)
            .then(() => true, () => false);
          await page.keyboard.up('Escape');
          check(`${name}: one Esc press leaves game ${game}`, left);
        }

        await page.locator('#start').click();
        for (let n = 1; n <= 6; n += 1) {
          await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '' && s.leftLines[1] === `문항 ${n} / 6`,
            `question ${n}`);
          await answerOne(page);
        }
        await waitForStateOf(page, (s) => s.modalVisible, 'the level-complete dialog');
        await page.locator('#dialog').waitFor({ state: 'visible' });
        await shot(page, `level-complete-${name}`);
        const dialog = await page.locator('#dialog').boundingBox();
        const buttons = await visibleButtons(page);
        const tiny = (await textSizes(page)).filter((t) => t.size < 24);
        check(`${name}: the dialog fits the screen, its buttons at least 44 px, its text at least 24 px`,
          inside(dialog, width, height) && buttons.length === 2 &&
          buttons.every((b) => inside(b, width, height) && b.height >= 44) && tiny.length === 0,
          JSON.stringify({ dialog, buttons, tiny }));
        await checkAxe(page, `the level-complete dialog at ${name}`);

        await page.locator('#dialog-secondary').click();
        await waitForStateOf(page, (s) => s.menuVisible, 'the menu from the dialog');
        await page.locator('#guide').click();
        await waitForStateOf(page, (s) => s.modalKicker === 'GUIDE', 'the guide');
        await page.locator('#dialog').waitFor({ state: 'visible' });
        const guideLines = await page.locator('#dialog-guide p').allTextContents();
        const body = await page.locator('#dialog-body').textContent();
        const exit = await page.locator('#dialog-primary').textContent();
        check(`${name}: the guide shows the game's own sixteen lines and names its real button`,
          guideLines.length === 16 && guideLines[0] === '조각말 안내' &&
          guideLines[15] === '자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.' &&
          body.startsWith(`${exit} 버튼`), JSON.stringify({ guideLines, body, exit }));
        const cutInGuide = await allReachable(page, '#dialog-guide p, #dialog-primary', width, height);
        check(`${name}: every guide line can be read`, cutInGuide.length === 0, JSON.stringify(cutInGuide));
        await shot(page, `guide-${name}`);
        await checkAxe(page, `the guide at ${name}`);
        await page.keyboard.press('Escape');
        await waitForStateOf(page, (s) => s.menuVisible, 'the menu after the guide');
        await checkRecords(page, name, width, height);

        // Right and wrong feedback differ by a mark and a colour that reads on white.
        const marks = {};
        for (const [kind, text] of [['right', '맞았습니다.'], ['wrong', '문장을 한 번 더 읽어 보세요.']]) {
          await page.evaluate((toastText) => window.__vexoGameUi.setState(JSON.stringify({ menuVisible: false,
            hudVisible: true, modalVisible: false, blockPointer: false, leftLines: ['단계 1', '문항 1 / 6'],
            rightLines: ['점수 0'], centerLine: '', contentBlocks: [], toastText, modalKicker: '', modalTitle: '',
            modalBody: '', modalLines: [], primaryAction: '', primaryLabel: '', secondaryAction: '',
            secondaryLabel: '' })), text);
          marks[kind] = await page.locator('#toast').evaluate((node) => ({
            mark: getComputedStyle(node, '::before').content,
            color: getComputedStyle(node).color,
            border: getComputedStyle(node).borderTopColor,
          }));
        }
        const contrastOnWhite = (rgb) => {
          const [r, g, b] = rgb.match(/\d+/g).map(Number).map((v) => {
            const c = v / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
          });
          return 1.05 / (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05);
        };
        check(`${name}: right and wrong feedback differ by mark and colour, each at least 4.5:1 on white`,
          marks.right.mark.includes('✓') && marks.wrong.mark.includes('✗') && marks.right.color !== marks.wrong.color &&
          contrastOnWhite(marks.right.color) >= 4.5 && contrastOnWhite(marks.wrong.color) >= 4.5 &&
          marks.right.border === marks.right.color, JSON.stringify(marks));

        const injected = [
          ['the last level\'s dialog', dialogPayload('ROUND CLEAR', '마지막 단계를 마쳤습니다',
            '버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.', ['이번 단계 점수 6 / 6'], 'next', '마무리 보기', 'menu',
            '메인으로')],
          ['the game-complete dialog', dialogPayload('COMPLETE', '모든 단계를 마쳤습니다',
            '메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.', ['전체 점수 120 / 120'], 'menu', '메인으로', '', '')],
        ];
        for (const [what, payload] of injected) {
          await page.evaluate((text) => window.__vexoGameUi.setState(text), payload);
          await page.locator('#dialog').waitFor({ state: 'visible' });
          await shot(page, `${what.replace(/\W+/g, '-')}-${name}`);
          await checkAxe(page, `${what} at ${name}`);
        }
        await page.evaluate(() => window.__jogakmalShowFailure('a test of the message'));
        await page.locator('#failure').waitFor({ state: 'visible' });
        await shot(page, `failure-${name}`);
        await checkAxe(page, `the error message at ${name}`);
      }
    } catch (error) {
      check(`the run at ${name}`, false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }
  await stopServer(layoutServer);
} catch (error) {
  check('the app run', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
  if (secondServer) {
    await stopServer(secondServer);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
}

finish();
