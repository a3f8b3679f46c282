// The training options of the settings panel, played on a phone in Debian's
// headless Chromium:
//   node training.mjs WEB_DIR [SCREENSHOT_DIR]
// "틀린 낱말 다시 보기": the questions missed in a level come back after its
// sixth, the level's dialog counts them, the words still missed are kept in the
// browser's storage and open the next visit as a warm-up, the row counts every
// answer, and the records say how many came back. "한 주 연습 목표": a tap steps
// it on, the menu says this week's minutes against it, and the records draw it.
import path from 'node:path';
import { serve } from './serve.mjs';
import { launchBrowser, makeChecks, readLogOf, screenshotsTo, replaceStoredLog, waitForStateOf } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const shot = screenshotsTo(process.argv[3] ? path.resolve(process.argv[3]) : null);
const { check, finish } = makeChecks();
const REVIEW = 'jogakmal.file:/session_logs/orvanta_61_word_completion_review.txt';
const SEEN = 'jogakmal.file:/session_logs/orvanta_61_word_completion_seen.txt';
const SETTINGS = 'jogakmal.file:/session_logs/orvanta_61_word_completion_settings.txt';
const PICK_AGAIN = '틀렸던 낱말입니다. 다시 골라 주세요.';

const question = (page) => waitForStateOf(page, (s) => (s.hudVisible && s.toastText === '') || s.modalVisible,
  'a question or the end of a level', 20000);
const sentence = (page) => page.locator('.stack-question').textContent();
const optionTexts = (page) => page.locator('button.option').allTextContents();

// Taps the option with this text, or the first one; gives the feedback and what was tapped.
async function tapOption(page, text) {
  const texts = await optionTexts(page);
  const index = Math.max(0, texts.indexOf(text));
  await page.locator('button.option').nth(index).tap();
  const feedback = await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
  return { right: feedback.toastText === '맞았습니다.', text: texts[index] };
}

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();

try {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
    await page.locator('#settings-open').tap();
    await waitForStateOf(page, (s) => s.settings, 'the panel');
    const review = page.locator('#settings-toggles button').nth(2);
    check('the panel offers "틀린 낱말 다시 보기", off', (await review.textContent()) === '틀린 낱말 다시 보기꺼짐');
    await review.tap();
    await waitForStateOf(page, (s) => s.settings && s.settings.toggles[2].on, 'the setting on');
    await page.locator('#settings-back').tap();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
    check('with the setting on and nothing missed yet, nothing is kept of it',
      await page.evaluate((key) => localStorage.getItem(key), REVIEW) === null);

    // Option one of each question until a level has missed one (a level rarely goes all right).
    await page.locator('#start').tap();
    let missed = [];
    let answers = 0;
    let state = await question(page);
    for (let level = 1; missed.length === 0 && level <= 5; level += 1) {
      for (let asked = 0; asked < 6; asked += 1) {
        const prompt = await sentence(page);
        const tapped = await tapOption(page, null);
        answers += 1;
        if (!tapped.right) {
          missed.push({ prompt, wrong: tapped.text });
        }
        state = await question(page);
      }
      if (missed.length === 0) {
        await page.locator('#dialog-primary').tap();
        state = await question(page);
      }
    }
    // They come back in the order missed, marked as such, and are missed again on purpose.
    const cameBack = [];
    while (!state.modalVisible) {
      const prompt = await sentence(page);
      const again = missed[cameBack.length];
      const options = await optionTexts(page);
      cameBack.push(again && prompt === again.prompt && state.centerLine === PICK_AGAIN &&
        options.includes(again.wrong));
      await tapOption(page, again ? again.wrong : null);
      answers += 1;
      state = await question(page);
    }
    check(`the ${missed.length} questions missed come back after the sixth, marked, with their options`,
      cameBack.length === missed.length && cameBack.every(Boolean), JSON.stringify({ missed, cameBack }));
    check('the level\'s dialog counts its own six and the comebacks apart',
      /^이번 단계 점수 \d \/ 6$/.test(state.modalLines[0]) &&
      state.modalLines[1] === `다시 본 문제 ${missed.length}개 중 0개를 맞혔습니다.`, JSON.stringify(state.modalLines));
    const kept = await page.evaluate((key) => localStorage.getItem(key), REVIEW);
    const keptMissed = kept.split('\n').filter((line) => line.startsWith('missed='));
    check('the browser keeps the words still missed and the session\'s comebacks',
      keptMissed.length === missed.length && new RegExp(`^session=[0-9T:-]+,${missed.length},0$`, 'm').test(kept),
      kept);
    await page.locator('#dialog-secondary').tap();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
    const row = (await readLogOf(page)).trim().split('\r\n').at(-1).split(',');
    check('the row counts every answer, the comebacks with them',
      Number(row[7]) + Number(row[8]) === answers && row[11] === row[7], row.join(','));

    // The next visit opens with the words still missed.
    await page.reload();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu after a reload', 30000);
    await page.locator('#start').tap();
    state = await question(page);
    const warmUp = [];
    while (state.leftLines[0] === '몸풀기') {
      warmUp.push({ prompt: await sentence(page), line: state.centerLine, of: state.leftLines[1] });
      await tapOption(page, null);
      state = await question(page);
    }
    check('after a reload the words still missed open the session as a warm-up, before level 1',
      warmUp.length === missed.length && warmUp.every((q, i) => q.prompt === missed[i].prompt &&
        q.line === PICK_AGAIN && q.of.endsWith(`/ ${missed.length}`)) &&
      state.leftLines[0] === '단계 1' && state.centerLine !== PICK_AGAIN, JSON.stringify({ warmUp, state }));
    await page.locator('#quit').tap();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu');

    await page.locator('#records-open').tap();
    await page.waitForFunction(() => document.getElementById('records').open);
    const overview = await page.locator('#records-overview').textContent();
    const total = (await page.evaluate((key) => localStorage.getItem(key), REVIEW)).split('\n')
      .filter((line) => line.startsWith('session='))
      .reduce((sum, line) => sum + Number(line.split(',')[1]), 0);
    check('the records say how many came back and how many were then right',
      total === 2 * missed.length && overview.includes(`틀렸다가 다시 본 문제 ${total}개 중 `), overview);
  } finally {
    await context.close();
  }

  // "많은 문장으로 연습" on a phone: the large bank's sentences, kept as met, and
  // the next visit's first level asks other ones.
  const wide = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  try {
    const page = await wide.newPage();
    await page.goto(url);
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
    await page.locator('#settings-open').tap();
    await waitForStateOf(page, (s) => s.settings, 'the panel');
    const row = page.locator('#settings-toggles button').nth(3);
    check('the panel offers "많은 문장으로 연습", off', (await row.textContent()) === '많은 문장으로 연습꺼짐');
    await row.tap();
    await waitForStateOf(page, (s) => s.settings && s.settings.toggles[3].on, 'the setting on');
    await page.locator('#settings-back').tap();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
    const firstLevel = async () => {
      await page.locator('#start').tap();
      const asked = [];
      for (let n = 0; n < 6; n += 1) {
        await question(page);
        asked.push(await sentence(page));
        await tapOption(page);
      }
      await waitForStateOf(page, (s) => s.modalVisible, 'the end of the level');
      await page.locator('#dialog-secondary').tap();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
      return asked;
    };
    const first = await firstLevel();
    const seen = await page.evaluate((key) => localStorage.getItem(key), SEEN);
    check('six different sentences, each kept as met', new Set(first).size === 6 &&
      seen !== null && seen.trim().split('\n').length === 6 && /^([0-9a-f]{8}\n){6}$/.test(seen), seen);
    check('the setting is kept', (await page.evaluate((key) => localStorage.getItem(key), SETTINGS) || '')
      .includes('wide_bank=1\n'));
    await page.reload();
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu after a reload', 30000);
    const second = await firstLevel();
    check('the next visit asks sentences not met before', second.every((text) => !first.includes(text)),
      JSON.stringify({ first, second }));
  } finally {
    await wide.close();
  }

  // The weekly goal on a tablet, over rows of this week as the game writes them.
  const tablet = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  try {
    const page = await tablet.newPage();
    await page.goto(url);
    await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
    await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 20000 });
    const stamp = (date) => new Date(date.getTime() - date.getTimezoneOffset() * 60000).toISOString().slice(0, 19);
    const midnight = new Date();
    midnight.setHours(0, 0, 0, 0);
    const rows = [0, 30].map((from) => {
      const start = new Date(midnight.getTime() + from * 60000);
      const end = new Date(start.getTime() + 25 * 60000);
      return `orvanta_61_word_completion,stopped,${stamp(start)},${stamp(end)},1500,ko,0,3,3,0,0,3\r\n`;
    });
    await replaceStoredLog(page, 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
      'correct_actions,wrong_actions,hints_used,restarts,score\r\n' + rows.join(''));
    await page.reload();
    const before = await waitForStateOf(page, (s) => s.menuVisible, 'the menu', 30000);
    check('without a goal the menu has no line for it', before.weekLine === undefined &&
      await page.locator('#menu-week').isHidden());
    await page.locator('#settings-open').tap();
    await waitForStateOf(page, (s) => s.settings, 'the panel');
    const goal = page.locator('#settings-toggles button').nth(4);
    check('the panel\'s fifth row is a button that names its choice, not a switch',
      (await goal.textContent()) === '한 주 연습 목표꺼짐' && await goal.getAttribute('role') === 'button' &&
      await goal.getAttribute('aria-checked') === null);
    await goal.tap();
    await waitForStateOf(page, (s) => s.settings && s.settings.toggles[4].stateText === '30분', '30 minutes');
    await goal.tap();
    await waitForStateOf(page, (s) => s.settings && s.settings.toggles[4].stateText === '60분', '60 minutes');
    await page.locator('#settings-back').tap();
    const menu = await waitForStateOf(page, (s) => s.menuVisible && s.weekLine, 'the menu with its line');
    check('the menu says this week\'s minutes against the goal, in one line',
      menu.weekLine === '이번 주 연습 50분 / 목표 60분' &&
      await page.locator('#menu-week').textContent() === menu.weekLine &&
      (await page.locator('#menu-week').boundingBox()).height < 80, menu.weekLine);
    await page.reload();
    const again = await waitForStateOf(page, (s) => s.menuVisible && s.weekLine, 'the menu after a reload', 30000);
    check('the goal outlives a reload', again.weekLine === menu.weekLine, JSON.stringify(again.weekLine));
    await shot(page, 'web-menu-weekly-goal');
    await page.locator('#records-open').tap();
    await page.waitForFunction(() => document.getElementById('records').open);
    await page.locator('#records-weeks').scrollIntoViewIfNeeded();
    await shot(page, 'web-records-weekly-goal');
    const records = await page.evaluate(() => ({
      overview: document.getElementById('records-overview').textContent,
      title: document.getElementById('records-weeks-title').textContent,
      goals: [...document.querySelectorAll('#records-weeks line.goal')].map((line) => line.getAttribute('x1')),
      bar: document.querySelector('#records-weeks li:last-child rect').getAttribute('width'),
    }));
    check('the records name the goal and draw it across every week\'s bar, this week\'s short of it',
      records.overview.includes('이번 주 연습 50분 / 목표 60분') && records.title.endsWith('점선: 목표 60분') &&
      records.goals.length === 8 && records.goals.every((x) => Number(x) === 100) &&
      Math.abs(Number(records.bar) - 100 * 50 / 60) < 0.5, JSON.stringify(records));
  } finally {
    await tablet.close();
  }
} catch (error) {
  check('the training run', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
}
finish();
