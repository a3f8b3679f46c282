// The session log in the browser's storage, as carers' tablets use it, in
// Debian's headless Chromium:
//   node storage.mjs WEB_DIR
// three tabs ending sessions at once, a tab left open on an old copy of the
// log and then played, a log stored by the earlier page taken over once, and a
// browser that keeps nothing (the menu says so; the visit's rows can still be
// downloaded). Every row must be there once, in no tab's stale copy.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launchProfile, makeChecks, waitForStateOf } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const { check, finish } = makeChecks();
const LOG_NAME = 'orvanta_61_word_completion_sessions.csv';
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,' +
  'wrong_actions,hints_used,restarts,score\r\n';
const STOPPED_ROW = /^orvanta_61_word_completion,stopped,[-0-9T:]+,[-0-9T:]+,\d+,ko,0,(1,0|0,1),0,0,[01]$/;

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;

async function openGame(context) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 30000 });
  await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
  return page;
}

// A session of one answer, ended with Esc once its feedback is over.
async function playOneAnswer(page) {
  await page.bringToFront(); // a tab in the background gets no display frames
  await page.locator('#start').click();
  await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question', 30000);
  // The option's text lies over the canvas; the click reaches the canvas.
  const box = await page.locator('.block').nth(1).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback', 30000);
  await waitForStateOf(page, (s) => s.toastText === '', 'the next question', 30000);
}
async function endSession(page) {
  await page.keyboard.press('Escape');
  await waitForStateOf(page, (s) => s.menuVisible, 'the menu after Esc', 30000);
}

// The log a tab opened now finds in the browser's storage.
async function storedLog(context) {
  const page = await openGame(context);
  const text = await page.evaluate((file) => {
    try {
      return Module.FS.readFile(file, { encoding: 'utf8' });
    } catch {
      return '';
    }
  }, `/session_logs/${LOG_NAME}`);
  await page.close();
  return text;
}
// The log as a tab downloads it (every tab's rows).
async function downloadedLog(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download').click()]);
  return readFile(await download.path(), 'utf8');
}
const rowsOf = (text) => (text || '').split('\r\n').slice(1).filter((line) => line !== '');

function checkRows(name, text, expected) {
  // Tabs that play in the same second may write the same row; the count tells.
  const rows = rowsOf(text);
  check(name, (text || '').startsWith(HEADER) && rows.length === expected &&
    rows.every((row) => STOPPED_ROW.test(row) || row.startsWith('orvanta_61_word_completion,stopped,2026-01-0')),
  `${rows.length} rows, expected ${expected}: ${JSON.stringify(text)}`);
}

try {
  // ---- tabs ------------------------------------------------------------------
  {
    const { context, close } = await launchProfile({ acceptDownloads: true });
    const stale = await openGame(context); // opened first, left on the menu
    const tabs = [await openGame(context), await openGame(context), await openGame(context)];
    await Promise.all(tabs.map(playOneAnswer));
    await Promise.all(tabs.map(endSession));
    checkRows('three tabs ending sessions at once keep three rows', await storedLog(context), 3);
    for (const tab of tabs.slice(1)) {
      await playOneAnswer(tab);
      await endSession(tab);
    }
    await playOneAnswer(stale);
    await endSession(stale);
    const stored = await storedLog(context);
    checkRows('a tab left on an old copy adds its row and wipes none', stored, 6);
    await Promise.all(tabs.map((tab) => tab.close()));
    // What a tab shows and downloads includes what other tabs stored after it opened.
    check('a tab downloads every tab\'s rows', (await downloadedLog(stale)) === stored);
    const later = await openGame(context);
    await playOneAnswer(later);
    await endSession(later);
    // A tab killed mid-session without an event (its journal left behind),
    // then two tabs opened at once: one of them writes the session's row.
    await playOneAnswer(later);
    await later.evaluate(() => { Module._jogakmal_page_hidden = () => {}; });
    await later.close();
    // (Each holds back the game's start until both are up, then both go at once.)
    const together = await Promise.all([context.newPage(), context.newPage()]);
    for (const tab of together) {
      await tab.addInitScript(() => {
        const query = navigator.locks.query.bind(navigator.locks);
        navigator.locks.query = () => new Promise((resolve) => { window.__go = () => resolve(query()); });
      });
      await tab.goto(url);
      await tab.waitForFunction(() => window.__go, null, { timeout: 30000 });
      await waitForStateOf(tab, (s) => s.menuVisible, 'the menu', 30000);
    }
    await Promise.all(together.map((tab) => tab.evaluate(() => window.__go())));
    await Promise.all(together.map((tab) => tab.waitForFunction(() => Module.jogakmalLogLoaded, null,
      { timeout: 30000 })));
    checkRows('two tabs opened together recover a killed tab\'s session once', await storedLog(context), 8);
    await stale.locator('#records-open').click();
    await stale.locator('#records').waitFor({ state: 'visible', timeout: 30000 });
    const overview = await stale.locator('#records-overview').textContent();
    check('the records count every tab\'s sessions', overview.includes('모두 8번'), overview);
    await close();
  }

  // ---- a log stored by the earlier page ----------------------------------------
  {
    const { context, close } = await launchProfile();
    // The earlier page kept the whole file in IndexedDB's file system; a page
    // whose own store cannot open writes one the same way.
    const earlierRows = ['orvanta_61_word_completion,stopped,2026-01-05T10:00:00,2026-01-05T10:03:00,180,ko,0,1,0,0,0,1',
      'orvanta_61_word_completion,stopped,2026-01-06T10:00:00,2026-01-06T10:02:00,120,ko,0,0,1,0,0,0'];
    const earlier = await context.newPage();
    await earlier.addInitScript(() => {
      const open = indexedDB.open.bind(indexedDB);
      indexedDB.open = (name, version) => {
        if (name === 'jogakmal-logs') {
          throw new DOMException('no', 'SecurityError');
        }
        return open(name, version);
      };
    });
    await earlier.goto(url);
    await earlier.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 30000 });
    await earlier.evaluate(({ name, text }) => new Promise((resolve, reject) => {
      Module.FS.mount(Module.IDBFS || IDBFS, {}, '/session_logs');
      Module.FS.writeFile(`/session_logs/${name}`, text);
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), { name: LOG_NAME, text: HEADER + earlierRows.map((row) => row + '\r\n').join('') });
    await earlier.close();
    const first = await openGame(context);
    const second = await openGame(context);
    const taken = await storedLog(context);
    check('the earlier page\'s log is taken over', taken === HEADER + earlierRows.map((r) => r + '\r\n').join(''),
      JSON.stringify(taken));
    await playOneAnswer(second);
    await endSession(second);
    checkRows('two tabs take it over once, and new rows follow it', await storedLog(context), 3);
    await first.close();
    await close();
  }

  // ---- storage that keeps nothing ------------------------------------------------
  const blockers = {
    'IndexedDB denied': () => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
      });
    },
    'IndexedDB failing to open': () => {
      IDBFactory.prototype.open = function open() {
        const request = {};
        setTimeout(() => request.onerror && request.onerror(new Event('error')), 0);
        return request;
      };
    },
  };
  for (const [name, block] of Object.entries(blockers)) {
    const { context, close } = await launchProfile({ acceptDownloads: true });
    await context.addInitScript(block);
    const page = await openGame(context);
    const note = page.locator('#menu-storage');
    check(`${name}: the menu says records are not kept`, await note.isVisible() &&
      (await note.textContent()).includes('기록을 남기지 않습니다'), await note.textContent());
    await playOneAnswer(page);
    await endSession(page);
    checkRows(`${name}: the visit's session can be downloaded`, await downloadedLog(page), 1);
    await close();
  }
} catch (error) {
  check('the storage run', false, String(error && error.stack || error));
} finally {
  server.close();
}

finish();
