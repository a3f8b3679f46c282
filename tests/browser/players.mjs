// Several players on one phone, in Debian's headless Chromium:
//   node players.mjs WEB_DIR [SCREENSHOT_DIR]
// The settings' row "사람" opens the players; a name is typed into the page's
// field or picked from its labels; the menu shows every name; each player's
// rows, journal, settings and records are their own, in the browser's storage
// and after a reload; a tab killed mid-session gives its row to the player who
// played; renamed and removed players keep their log.
import fs from 'node:fs';
import path from 'node:path';
import AxeBuilder from '@axe-core/playwright';
import { serve } from './serve.mjs';
import { LOG, launchBrowser, makeChecks, readLogOf, screenshotsTo, waitForStateOf } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const shot = screenshotsTo(process.argv[3] ? path.resolve(process.argv[3]) : null);
const { check, finish } = makeChecks();
const PLAYERS = 'jogakmal.file:/session_logs/orvanta_61_word_completion_players.txt';
const logOf = (id) => `/session_logs/players/${id}/orvanta_61_word_completion_sessions.csv`;
const rowsOf = (text) => (text || '').split('\r\n').slice(1).filter(Boolean);

const readPlayerLog = (page, id) => readLogOf(page, logOf(id));

// What axe-core finds wrong on the page as it shows now.
async function axeFinds(page) {
  const result = await new AxeBuilder({ page }).analyze();
  return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

// What the browser's store holds of each log file: the pieces' files and their rows.
function storedFiles(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('jogakmal-logs');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const pieces = await new Promise((resolve, reject) => {
      const request = db.transaction('pieces').objectStore('pieces').getAll();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    const files = {};
    pieces.forEach((piece) => { files[piece.file] = (files[piece.file] || 0) + piece.body.split('\r\n').length - 1; });
    return files;
  });
}

// One question answered by tapping its first option, then back to the menu.
async function playOneAndLeave(page) {
  await page.locator('#start').tap();
  await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question', 20000);
  await page.locator('button.option').first().tap();
  await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
}

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();

try {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  try {
    let page = await context.newPage();
    await page.goto(url);
    let menu = await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
    await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 20000 });
    check('with one unnamed player the menu has no names', menu.menuPlayers === undefined &&
      await page.locator('#menu-players').isHidden());

    await page.locator('#settings-open').tap();
    await waitForStateOf(page, (s) => s.settings, 'the settings');
    const row = page.locator('#settings-toggles button').nth(5);
    check('the settings\' last row names who plays', (await row.textContent()) === '사람이름 없음');
    await row.tap();
    await waitForStateOf(page, (s) => s.players, 'the players');
    check('the players\' panel marks the unnamed player and dims what it cannot do',
      await page.locator('#players-list button').count() === 1 &&
      await page.locator('#players-list button').first().getAttribute('aria-pressed') === 'true' &&
      await page.locator('#players-actions button[aria-disabled="true"]').count() === 2);

    // One name typed into the field, one picked from the labels.
    await page.locator('#players-actions button').first().tap();
    await waitForStateOf(page, (s) => s.naming, 'the name panel');
    check('the name field has the focus', await page.evaluate(() => document.activeElement.id) === 'naming-input');
    await page.locator('#naming-input').fill('순자');
    await shot(page, 'web-naming');
    let found = await axeFinds(page);
    check('the name panel: axe-core finds nothing', found.length === 0, found.join('; '));
    await page.locator('#naming-input').press('Enter');
    await waitForStateOf(page, (s) => s.players && s.playerName === '순자', '순자 chosen');
    await page.locator('#players-actions button').first().tap();
    await waitForStateOf(page, (s) => s.naming, 'the name panel');
    await page.locator('#naming-labels button').first().tap();
    await waitForStateOf(page, (s) => s.naming && s.naming.name === '할머니', 'the label taken');
    check('a label picked fills the field', await page.locator('#naming-input').inputValue() === '할머니');
    await page.locator('#naming-ok').tap();
    let players = await waitForStateOf(page, (s) => s.players && s.playerName === '할머니', '할머니 chosen');
    check('both are on the panel, the one added last chosen',
      JSON.stringify(players.players.names.map((b) => [b.label, Boolean(b.chosen)])) ===
      JSON.stringify([['이름 없음', false], ['순자', false], ['할머니', true]]));
    await shot(page, 'web-players');
    found = await axeFinds(page);
    check('the players\' panel: axe-core finds nothing', found.length === 0, found.join('; '));

    // 할머니 plays in high contrast.
    await page.locator('#players-back').tap();
    await waitForStateOf(page, (s) => s.settings, 'the settings');
    await page.locator('#settings-toggles button').first().tap();
    await waitForStateOf(page, (s) => s.settings && s.settings.toggles[0].on, 'high contrast');
    await page.locator('#settings-back').tap();
    menu = await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
    check('the menu shows every name and "새 사람", hers marked',
      JSON.stringify(await page.locator('#menu-players button').allTextContents()) ===
      JSON.stringify(['이름 없음', '순자', '할머니', '새 사람']) &&
      await page.locator('#menu-players button').nth(2).getAttribute('aria-pressed') === 'true');
    await shot(page, 'web-menu-players');
    found = await axeFinds(page);
    check('the menu with names: axe-core finds nothing', found.length === 0, found.join('; '));
    await playOneAndLeave(page);
    await page.locator('#quit').tap();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu');

    // 순자, chosen on the menu, plays without high contrast; her tab dies without an event.
    await page.locator('#menu-players button').nth(1).tap();
    menu = await waitForStateOf(page, (s) => s.menuVisible && s.playerName === '순자', '순자 on the menu');
    check('a name on the menu chooses that player and her own settings', !menu.highContrast);
    await playOneAndLeave(page);
    // Her tab dies without a word, as a phone's browser may kill it, before
    // anything more reaches the browser's storage: her journal stays, no row.
    const journals = await page.evaluate(() => Object.keys(localStorage)
      .filter((key) => key.startsWith('jogakmal.journal')));
    check('her open session has its journal under her own key', journals.length === 1 &&
      journals[0].startsWith('jogakmal.journal@players/1.orvanta_61_word_completion.'), JSON.stringify(journals));
    await page.evaluate(() => {
      Module._jogakmal_page_hidden = () => {};
      Module.jogakmalLogStore.persist = () => Promise.resolve(false);
    });
    await page.close();
    // Meanwhile the unnamed player was chosen (in another tab, say): the next
    // start is theirs, and their recovery must leave her journal alone.
    page = await context.newPage();
    await page.goto(`${url}manifest.webmanifest`);
    await page.evaluate((key) => localStorage.setItem(key,
      localStorage.getItem(key).replace('current=1', 'current=0')), PLAYERS);
    await page.goto(url);
    menu = await waitForStateOf(page, (s) => s.menuVisible, 'the menu after the tab died', 30000);
    let unnamed = rowsOf(await readLogOf(page));
    check('the unnamed player\'s start takes no journal of hers',
      menu.playerName === undefined && unnamed.length === 0 && rowsOf(await readPlayerLog(page, 1)).length === 0,
      JSON.stringify({ unnamed, who: menu.playerName }));
    await page.locator('#menu-players button').nth(1).tap();
    menu = await waitForStateOf(page, (s) => s.menuVisible && s.playerName === '순자', '순자 chosen again');
    const first = rowsOf(await readPlayerLog(page, 1));
    const second = rowsOf(await readPlayerLog(page, 2));
    unnamed = rowsOf(await readLogOf(page));
    check('chosen again, her journal gives her own log the row',
      first.length === 1 && first[0].includes(',stopped,'), JSON.stringify(first));
    check('할머니\'s row is in her log alone, the unnamed player\'s log has none',
      second.length === 1 && second[0].includes(',stopped,') && unnamed.length === 0,
      JSON.stringify({ second, unnamed }));
    check('no journal is left behind', await page.evaluate(() => Object.keys(localStorage)
      .filter((key) => key.startsWith('jogakmal.journal') && !key.endsWith(Module.jogakmalTabId)).length) === 0);
    const stored = await storedFiles(page);
    check('the browser\'s store keeps each log under its player\'s folder',
      stored['players/1/orvanta_61_word_completion_sessions.csv'] === 1 &&
      stored['players/2/orvanta_61_word_completion_sessions.csv'] === 1 &&
      !('orvanta_61_word_completion_sessions.csv' in stored), JSON.stringify(stored));

    // The records are whose the menu says.
    await page.locator('#records-open').tap();
    await page.waitForFunction(() => document.getElementById('records').open);
    const title = await page.locator('#records-title').textContent();
    const sessions = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._jogakmal_records_json())).sessions);
    check('the records are 순자\'s, and say so', title === '순자의 기록' && sessions === 1, `${title} ${sessions}`);
    await page.locator('#records-close').tap();
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download').tap()]);
    const saved = rowsOf(fs.readFileSync(await download.path(), 'utf8'));
    check('"기록 내려받기" saves her log, named for her', download.suggestedFilename() ===
      'orvanta_61_word_completion_sessions_순자.csv' && saved.length === 1 && saved[0] === first[0],
    `${download.suggestedFilename()} ${JSON.stringify(saved)}`);

    // Renamed, then removed: her log stays, and her name added again brings it back.
    await page.locator('#settings-open').tap();
    await waitForStateOf(page, (s) => s.settings, 'the settings');
    await page.locator('#settings-toggles button').nth(5).tap();
    await waitForStateOf(page, (s) => s.players, 'the players');
    await page.locator('#players-actions button').nth(1).tap();
    await waitForStateOf(page, (s) => s.naming && s.naming.name === '순자', 'her name to change');
    await page.locator('#naming-input').fill('영순');
    await page.locator('#naming-ok').tap();
    await waitForStateOf(page, (s) => s.players && s.playerName === '영순', 'renamed');
    const remove = page.locator('#players-actions button').nth(2);
    await remove.tap();
    await waitForStateOf(page, (s) => s.players && s.players.note, 'the second press asked for');
    check('빼기 asks first', await page.locator('#players-note').textContent() === '한 번 더 누르면 뺍니다' &&
      await page.locator('#players-list button').count() === 3);
    await remove.tap();
    await waitForStateOf(page, (s) => s.players && s.playerName === undefined, 'removed');
    check('removed: off the list, her log kept', await page.locator('#players-list button').count() === 2 &&
      rowsOf(await readPlayerLog(page, 1)).length === 1);
    check('the list of players is kept in the browser',
      await page.evaluate((key) => localStorage.getItem(key), PLAYERS) === 'current=0\nplayer=2,할머니\nremoved=1,영순\n');
    await page.locator('#players-actions button').first().tap();
    await waitForStateOf(page, (s) => s.naming, 'the name panel');
    await page.locator('#naming-input').fill('영순');
    await page.locator('#naming-input').press('Enter');
    await waitForStateOf(page, (s) => s.players && s.playerName === '영순', 'back');
    check('her name added again brings her log back', await page.evaluate(() =>
      JSON.parse(Module.UTF8ToString(Module._jogakmal_records_json())).sessions) === 1);
    const all = await page.evaluate((file) => Module.FS.readFile(file, { encoding: 'utf8' }), LOG).catch(() => '');
    check('the unnamed player\'s log never took a row', rowsOf(all).length === 0);
  } finally {
    await context.close();
  }
} catch (error) {
  check('the players run', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
}
finish();
