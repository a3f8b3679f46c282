// Plays the browser build in Debian's headless Chromium:
//   node e2e.mjs WEB_DIR [SCREENSHOT_DIR]
// menu -> questions -> feedback -> level complete -> next -> menu, the exact
// payload texts the page receives, the host page's action words, a page whose
// global misbehaves, and a session row that survives a reload.
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launchProfile, makeChecks, payloadsOf, readLogOf, waitForStateOf } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const { check, finish } = makeChecks();

const MENU_JSON = '{"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, ' +
  '"leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", "modalKicker": "", ' +
  '"modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", ' +
  '"secondaryAction": "", "secondaryLabel": ""}';

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const { context, close } = await launchProfile({ acceptDownloads: true });
let page = context.pages()[0] || (await context.newPage());
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(String(error)));

const payloads = () => payloadsOf(page);
const lastState = async () => JSON.parse((await payloads()).at(-1));
const waitForState = (predicate, what, timeout) => waitForStateOf(page, predicate, what, timeout);
// The log as the game holds it, once it has loaded (the menu shows before that).
const readLog = () => readLogOf(page);
async function shot(name) {
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
  }
}

const oneStoppedRow = /^orvanta_61_word_completion,stopped,\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d,\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d,\d+,ko,0,(1,0,0,0,1|0,1,0,0,0)\r\n$/;

// A new tab on the game, once its menu is up.
async function openPage() {
  const fresh = await context.newPage();
  fresh.on('pageerror', (error) => pageErrors.push(String(error)));
  page = fresh;
  await page.goto(url);
  await waitForState((s) => s.menuVisible, 'the menu in a new tab', 20000);
  return fresh;
}

// From the menu: a new game and one answer, its feedback seen.
async function startAndAnswerOne() {
  await page.locator('#start').click();
  await waitForState((s) => s.hudVisible && s.toastText === '', 'a question');
  await clickOption(0);
  await waitForState((s) => s.toastText !== '', 'the answer\'s feedback');
}

// Clicks the option block `index` (its text lies over the canvas; the click reaches the canvas).
async function clickOption(index) {
  const box = await page.locator('.block').nth(index + 1).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Answers every question of the current level, returning the toasts seen.
async function playLevel(level) {
  const toasts = [];
  for (let question = 1; question <= 6; question += 1) {
    await waitForState((s) => s.hudVisible && s.leftLines[1] === `문항 ${question} / 6` && s.toastText === '',
      `level ${level} question ${question}`);
    await clickOption(question % 4);
    const state = await waitForState((s) => s.toastText !== '', 'the feedback toast');
    toasts.push(state.toastText);
    if (level === 1 && question === 1) {
      await shot('feedback');
      check('the toast is shown in a live region', await page.locator('#toast[role=status][aria-live=polite]')
        .textContent() === state.toastText);
    }
  }
  return toasts;
}

try {
  const t0 = Date.now();
  await page.goto(url);
  const first = await waitForState(() => true, 'the first payload', 20000);
  console.log(`first payload ${Date.now() - t0} ms after navigation`);
  check('the menu payload is exact', (await payloads())[0] === MENU_JSON, (await payloads())[0]);
  check('the page shows its menu', first.menuVisible && await page.locator('#menu').isVisible());
  const canvasBox = await page.locator('#canvas').boundingBox();
  check('the canvas keeps 16:10 in the window', Math.abs(canvasBox.width / canvasBox.height - 1.6) < 0.01,
    JSON.stringify(canvasBox));
  await shot('menu');
  await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 20000 });
  await page.locator('#download').click();
  const emptyNote = await page.locator('#menu-note').textContent();
  check('an empty log is said to be empty', emptyNote === '아직 저장된 기록이 없습니다.', emptyNote);
  await page.locator('#start').focus();

  // Words the menu does not take are consumed and ignored; "start" then starts.
  await page.evaluate(async () => {
    const ui = window.__vexoGameUi;
    const original = ui.consumeAction;
    const words = ['restart', 'next', 'menu', '', 0, false];
    ui.consumeAction = () => (words.length ? words.shift() : original());
    // The game sleeps while it waits; the page wakes it for each word, as send() does.
    for (let i = 0; i < 6; i += 1) {
      Module._jogakmal_wake();
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  });
  check('unknown and out-of-place words change nothing', (await payloads()).length === 1);

  await page.keyboard.press('Enter'); // the start button has the focus
  const playing = await waitForState((s) => s.hudVisible, 'the first question');
  const text = (await payloads()).at(-1);
  check('the first question arrives', playing.leftLines.join('|') === '단계 1|문항 1 / 6' &&
    playing.rightLines.join('|') === '점수 0' && playing.centerLine === '○ 자리에 들어갈 낱말을 골라 주세요.',
  JSON.stringify(playing));
  check('the payload text is ASCII with lower-case escapes', /^[\x20-\x7e]*$/.test(text) && text.includes('\\u25cb')
    && !/\\u[0-9a-f]*[A-F]/.test(text));
  check('five content blocks: the question and four options', playing.contentBlocks.length === 5 &&
    playing.contentBlocks[0].lineHeight === 1.25 && playing.contentBlocks[1].lineHeight === 1.15 &&
    text.includes('"lineHeight": 1.25') && text.includes('"lineHeight": 1.15'));
  const option = (x, y) => ({ x, y, w: 548, h: 126, fontSize: 49, fontWeight: 800, color: '#30323e', paddingX: 14,
    paddingY: 8, lineHeight: 1.15 });
  const expectedBlocks = [
    { x: 188, y: 150, w: 1064, h: 340, fontSize: 49, fontWeight: 800, color: '#30323e', paddingX: 16, paddingY: 10,
      lineHeight: 1.25 },
    option(160, 536), option(732, 536), option(160, 686), option(732, 686),
  ];
  const blocksWithoutText = playing.contentBlocks.map(({ text: _, ...rest }) => rest);
  check('the question\'s blocks arrive whole: place, size, type, colour, padding',
    JSON.stringify(blocksWithoutText) === JSON.stringify(expectedBlocks) &&
    playing.contentBlocks.every((b) => typeof b.text === 'string' && b.text.length > 0) &&
    playing.contentBlocks[0].text.includes('○'), JSON.stringify(playing.contentBlocks));
  const shown = await page.locator('.block').allTextContents();
  check('the page draws each block\'s text', shown.join('|') === playing.contentBlocks.map((b) => b.text).join('|'));
  const fontSizes = await page.locator('.block, #hud, #toast, button').evaluateAll((nodes) =>
    nodes.map((node) => parseFloat(getComputedStyle(node).fontSize)));
  check('no text under 24 px', fontSizes.every((size) => size >= 24), fontSizes.join(','));
  await shot('question');

  const toasts = await playLevel(1);
  check('every answer shows its feedback', toasts.every((t) => t === '맞았습니다.' || t === '문장을 한 번 더 읽어 보세요.'),
    toasts.join('|'));
  const done = await waitForState((s) => s.modalVisible, 'the level-complete dialog');
  const right = toasts.filter((t) => t === '맞았습니다.').length;
  check('the level-complete dialog', done.modalTitle === '단계를 마쳤습니다' && done.primaryAction === 'next' &&
    done.secondaryAction === 'menu' && done.modalLines.join('|') === `이번 단계 점수 ${right} / 6` &&
    done.contentBlocks.length === 0 && done.leftLines.length === 0 && done.blockPointer, JSON.stringify(done));
  check('the dialog is a real modal dialog with the focus on its main button',
    await page.evaluate(() => document.getElementById('dialog').open &&
      document.activeElement === document.getElementById('dialog-primary')));
  await shot('level-complete');

  await page.keyboard.press('Space'); // "다음 단계"
  await waitForState((s) => s.hudVisible && s.leftLines[0] === '단계 2', 'level 2');
  check('next starts level 2 in the same session', (await readLog()) === '');
  const toasts2 = await playLevel(2);
  await waitForState((s) => s.modalVisible, 'the second level-complete dialog');
  await page.locator('#dialog-secondary').click(); // "메인으로"
  await waitForState((s) => s.menuVisible, 'the menu again');
  const log = await readLog();
  const rows = log.split('\r\n').filter(Boolean);
  const all = toasts.concat(toasts2);
  const correct = all.filter((t) => t === '맞았습니다.').length;
  const expected = new RegExp(`^orvanta_61_word_completion,stopped,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,` +
    `\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,\\d+,ko,0,${correct},${12 - correct},0,0,${correct}$`);
  check('"menu" on the level-complete screen writes one stopped row', rows.length === 2 &&
    rows[0].startsWith('game,status,') && expected.test(rows[1]), JSON.stringify(log));

  // A page whose global throws, or is gone, does not stop the game. The
  // throwing operations are really called: "start" is handed over once, the
  // game focuses the canvas after it and sends the new state.
  const before = (await payloads()).length;
  await page.evaluate(() => {
    window.__savedUi = window.__vexoGameUi;
    window.__calls = { consumeAction: 0, setState: 0, focusCanvas: 0 };
    window.__vexoGameUi = {
      consumeAction() {
        window.__calls.consumeAction += 1;
        if (window.__calls.consumeAction === 1) {
          return 'start';
        }
        throw new Error('page broke');
      },
      setState() { window.__calls.setState += 1; throw new Error('page broke'); },
      focusCanvas() { window.__calls.focusCanvas += 1; throw new Error('page broke'); },
    };
    // As the page's send() does: the sleeping game wakes for the word.
    Module._jogakmal_wake();
  });
  await page.waitForFunction(() => window.__calls.setState > 0 && window.__calls.consumeAction > 1, null,
    { timeout: 15000 });
  const calls = await page.evaluate(() => window.__calls);
  check('a throwing setState and focusCanvas are called and the game goes on', calls.setState === 1 &&
    calls.focusCanvas === 1, JSON.stringify(calls));
  await page.evaluate(() => { delete window.__vexoGameUi; });
  await page.evaluate(() => { window.__vexoGameUi = window.__savedUi; });
  // The page missed the question (its setState threw); Esc on the canvas
  // brings the game back to the menu, which the page then receives.
  const received = (await payloads()).length;
  await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await page.waitForFunction((n) => window.__jogakmalPayloads.length > n, received, { timeout: 15000 });
  await waitForState((s) => s.menuVisible, 'the menu after the page misbehaved');
  await page.locator('#start').click();
  await waitForState((s) => s.hudVisible, 'a new game after the page misbehaved');
  check('the game survives a throwing and a missing global', (await payloads()).length > before);
  const logBeforeTap = await readLog();

  // Tapping through the canvas metrics: a touch on an option answers that
  // option, once. In level 1 two options visibly end in another syllable than
  // the covered word; a touch on one of them must be a wrong answer.
  const question = await waitForState((s) => s.hudVisible && s.toastText === '', 'a question to tap');
  const masked = question.contentBlocks[0].text;
  const visible = masked.replace(/^[^○]*○+/u, '').charAt(0);
  const far = question.contentBlocks.slice(1).findIndex((b) => !b.text.endsWith(visible));
  const tapBox = await page.locator('.block').nth(far + 1).boundingBox();
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const touch = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y });
    canvas.dispatchEvent(new PointerEvent('pointerdown', { clientX: x, clientY: y, bubbles: true }));
    canvas.dispatchEvent(new TouchEvent('touchstart', { touches: [touch], targetTouches: [touch], changedTouches: [touch],
      bubbles: true, cancelable: true }));
    canvas.dispatchEvent(new TouchEvent('touchend', { touches: [], targetTouches: [], changedTouches: [touch],
      bubbles: true, cancelable: true }));
  }, { x: tapBox.x + tapBox.width / 2, y: tapBox.y + tapBox.height / 2 });
  const tapped = await waitForState((s) => s.toastText !== '', 'an answer by touch');
  check('a touch on an option answers that option', far >= 0 && tapped.toastText === '문장을 한 번 더 읽어 보세요.' &&
    tapped.rightLines[0] === '점수 0', `${masked} / ${question.contentBlocks.map((b) => b.text).join(',')} / ` +
    `tapped ${far}: ${tapped.toastText}`);
  const next = await waitForState((s) => s.toastText === '' && s.hudVisible, 'the next question after the touch');
  check('a touch answers once', next.leftLines[1] === '문항 2 / 6', JSON.stringify(next.leftLines));

  // A reload in the middle of a session ends it as "stopped", once; the rows
  // are kept in the browser's storage and are still there after it.
  // The row ends when the page goes away, not at the last answer: a few
  // seconds pass before the reload, and the row's duration shows them.
  const answeredAt = await page.evaluate(() => Date.now());
  await page.waitForFunction((t) => Date.now() >= t + 3000, answeredAt, { polling: 100 });
  await page.reload();
  await waitForState((s) => s.menuVisible, 'the menu after a reload', 20000);
  const afterReload = await readLog();
  const reloadRow = afterReload.slice(logBeforeTap.length);
  check('a reload mid-game writes one stopped row with its one answer', afterReload.startsWith(logBeforeTap) &&
    oneStoppedRow.test(reloadRow), JSON.stringify(reloadRow));
  check('the reload ends the session when the page goes away', Number(reloadRow.split(',')[4]) >= 3, reloadRow);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download').click()]);
  const downloaded = fs.readFileSync(await download.path(), 'utf8');
  check('the page offers the log for download', downloaded === afterReload);
  await page.evaluate(() => {
    window.__readFile = Module.FS.readFile;
    Module.FS.readFile = () => {
      const error = new Error('I/O error');
      error.errno = 29;
      throw error;
    };
  });
  // The note from the download above goes, so the answer to this press is what shows next.
  await page.evaluate(() => { document.getElementById('menu-note').textContent = ''; });
  await page.locator('#download').click();
  await page.waitForFunction(() => document.getElementById('menu-note').textContent !== '', null, { timeout: 15000 });
  const readFailure = await page.locator('#menu-note').textContent();
  await page.evaluate(() => { Module.FS.readFile = window.__readFile; });
  check('a log that cannot be read is not called empty', readFailure === '기록을 읽지 못했습니다. 잠시 뒤에 다시 눌러 주세요.',
    readFailure);

  // Another tab opened and left again ends nothing: its start leaves this
  // tab's open session alone.
  await startAndAnswerOne();
  const other = await context.newPage();
  await other.goto(url);
  await other.waitForFunction(() => (window.__jogakmalPayloads || []).length > 0, null, { timeout: 20000 });
  await other.close();
  await page.bringToFront();
  check('switching tabs ends no session', (await readLog()) === afterReload &&
    (await page.evaluate(() => JSON.parse(window.__jogakmalPayloads.at(-1)).hudVisible)));

  // Closing the tab: the session ends as "stopped" when the page goes away.
  await page.close();
  page = await openPage();
  const afterClose = await readLog();
  check('closing the tab mid-game leaves one stopped row', afterClose.startsWith(afterReload) &&
    oneStoppedRow.test(afterClose.slice(afterReload.length)), JSON.stringify(afterClose.slice(afterReload.length)));

  // A mobile browser may kill the page without any event: the journal kept in
  // localStorage gives the next start the row.
  // (The page's own pagehide hook is silenced, and nothing more reaches the
  // browser's storage, to stand for such a death: closing still lets a frame
  // or two run, which would otherwise store the row itself.)
  await startAndAnswerOne();
  await page.evaluate(() => {
    Module._jogakmal_page_hidden = () => {};
    Module.jogakmalLogStore.persist = () => Promise.resolve(false);
  });
  await page.close();
  page = await openPage();
  const afterCrash = await readLog();
  check('a page killed without an event gets its row at the next start', afterCrash.startsWith(afterClose) &&
    oneStoppedRow.test(afterCrash.slice(afterClose.length)), JSON.stringify(afterCrash.slice(afterClose.length)));

  check('no page errors', pageErrors.length === 0, pageErrors.join(' | '));

  // A failure inside the frame loop: a plain message, the session ended, the console told.
  await startAndAnswerOne();
  const consoleErrors = [];
  page.on('console', (message) => message.type() === 'error' && consoleErrors.push(message.text()));
  await page.evaluate(() => { performance.now = () => { throw new Error('the clock broke'); }; });
  await page.locator('#failure').waitFor({ state: 'visible', timeout: 15000 });
  const failure = await page.evaluate(() => ({
    text: document.getElementById('failure').textContent,
    size: parseFloat(getComputedStyle(document.getElementById('failure-title')).fontSize),
    focused: document.activeElement === document.getElementById('reload'),
  }));
  check('a failure in the loop shows a plain message with a reload button', failure.focused && failure.size >= 32 &&
    failure.text.includes('게임이 멈췄습니다.') && failure.text.includes('다시 불러오기'), JSON.stringify(failure));
  check('the failure is logged to the console', consoleErrors.some((text) => text.includes('the clock broke')),
    consoleErrors.join(' | '));
  const afterFailure = await readLog();
  check('the failure ends the session as "stopped"', afterFailure.startsWith(afterCrash) &&
    oneStoppedRow.test(afterFailure.slice(afterCrash.length)), JSON.stringify(afterFailure.slice(afterCrash.length)));
  await Promise.all([page.waitForNavigation(), page.locator('#reload').click()]);
  await waitForState((s) => s.menuVisible, 'the menu after the reload button', 20000);
  check('the reload button starts afresh with the rows kept', (await readLog()) === afterFailure);

  // The menu comes before the stored log has loaded; a session that ends
  // before the log is there waits for it and is written once.
  const slow = await context.newPage();
  await slow.addInitScript(() => {
    const query = navigator.locks.query.bind(navigator.locks);
    navigator.locks.query = () => new Promise((resolve) => { window.__releaseStore = () => resolve(query()); });
  });
  page = slow;
  await page.goto(url);
  await waitForState((s) => s.menuVisible, 'the menu before the log has loaded', 20000);
  await startAndAnswerOne();
  await waitForState((s) => s.toastText === '', 'the feedback to end');
  await page.keyboard.press('Escape');
  await waitForState((s) => s.menuVisible, 'the menu after Esc');
  const loadedEarly = await page.evaluate(() => Boolean(Module.jogakmalLogLoaded));
  await page.evaluate(() => window.__releaseStore());
  const afterEarly = await readLog();
  check('a session ended before the log loaded is written once it has', !loadedEarly &&
    afterEarly.startsWith(afterFailure) && oneStoppedRow.test(afterEarly.slice(afterFailure.length)),
  JSON.stringify(afterEarly.slice(afterFailure.length)));
} catch (error) {
  check('the browser run', false, String(error && error.stack || error));
} finally {
  await close();
  server.close();
}

finish();
