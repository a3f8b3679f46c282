// The settings panel and the two looks of the page, in Debian's headless Chromium:
//   node looks.mjs WEB_DIR [SCREENSHOT_DIR]
// the panel by mouse, keyboard and touch; high contrast over the page and the
// canvas, kept across reloads; a damaged kept value; starting in it when the
// system asks for more contrast; and every pair of colours on screen measured,
// with axe-core, in both looks.
import fs from 'node:fs';
import path from 'node:path';
import AxeBuilder from '@axe-core/playwright';
import { serve } from './serve.mjs';
import { launchBrowser, makeChecks, readLogOf, waitForStateOf } from './harness.mjs';
import { measurePairs, pairsBelow } from './contrast.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const { check, finish } = makeChecks();
const KEPT = 'jogakmal.file:/session_logs/orvanta_61_word_completion_settings.txt';

async function shot(page, name) {
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
  }
}

const kept = (page) => page.evaluate((key) => localStorage.getItem(key), KEPT);
const pageLook = (page) => page.evaluate(() => ({
  highContrast: document.documentElement.classList.contains('high-contrast'),
  paper: getComputedStyle(document.documentElement).backgroundColor,
}));
const toggle = (page) => page.locator('#settings-toggles button').first();

async function openGame(context, what = 'the menu') {
  const page = await context.newPage();
  await page.goto(url);
  const menu = await waitForStateOf(page, (s) => s.menuVisible, what, 30000);
  return { page, menu };
}

// Every pair on screen at the least its look needs, and axe-core's checks.
async function checkScreen(page, name, highContrast) {
  const pairs = await measurePairs(page);
  const low = pairsBelow(pairs, highContrast);
  const text = pairs.filter((pair) => pair.kind === 'text').map((pair) => pair.ratio);
  check(`${name}: every pair on screen reaches ${highContrast ? '7:1 for text and 3:1 for frames, rings and ' +
    'marks' : '4.5:1 for text'} (${pairs.length} pairs, the least text ${Math.min(...text)}:1)`,
  text.length > 0 && low.length === 0, JSON.stringify(low));
  const result = await new AxeBuilder({ page }).analyze();
  const found = result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  check(`${name}: axe-core finds nothing`, found.length === 0, found.join('; '));
}

async function answerOne(page) {
  const box = await page.locator('.block').nth(2).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// A state the page is given directly, in the high-contrast look: the end of a
// level is six answers away, the end of the game 120.
const levelDialog = JSON.stringify({ menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
  leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '', modalKicker: 'ROUND CLEAR',
  modalTitle: '단계를 마쳤습니다', modalBody: '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.',
  modalLines: ['이번 단계 점수 6 / 6'], primaryAction: 'next', primaryLabel: '다음 단계', secondaryAction: 'menu',
  secondaryLabel: '메인으로', highContrast: true });

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();

try {
  // Mouse and keyboard: the look follows the toggle on every screen and outlives a reload.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const { page, menu } = await openGame(context);
      check('with nothing chosen the page is in its standard look, and the payload says nothing of settings',
        !('highContrast' in menu) && !('settings' in menu) && !(await pageLook(page)).highContrast);
      await checkScreen(page, 'the standard menu', false);
      await page.locator('#settings-open').click();
      const panel = await waitForStateOf(page, (s) => s.settings, 'the settings panel');
      await page.locator('#settings').waitFor({ state: 'visible' });
      check('"설정" opens the panel: its title, one switch a setting with its state, the focus on the first',
        await page.locator('#settings-title').textContent() === '설정' &&
        await toggle(page).getAttribute('aria-checked') === 'false' &&
        (await toggle(page).textContent()) === '고대비 화면꺼짐' && panel.blockPointer &&
        await toggle(page).evaluate((node) => node === document.activeElement), await toggle(page).textContent());
      await shot(page, 'settings');
      await checkScreen(page, 'the standard settings panel', false);

      await toggle(page).click();
      await waitForStateOf(page, (s) => s.settings && s.highContrast, 'the high-contrast look');
      await page.waitForFunction(() => document.documentElement.classList.contains('high-contrast'));
      const on = await pageLook(page);
      check('a click turns it on: the switch, the page\'s colours and the kept value follow, the focus stays',
        await toggle(page).getAttribute('aria-checked') === 'true' &&
        (await toggle(page).textContent()).endsWith('켜짐') && on.paper === 'rgb(255, 255, 255)' &&
        await kept(page) === 'high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n' &&
        await toggle(page).evaluate((node) => node === document.activeElement), JSON.stringify(on));
      await page.keyboard.press('Tab'); // the ring, as a keyboard user sees it, on the way back
      await shot(page, 'settings-high-contrast');
      await checkScreen(page, 'the high-contrast settings panel', true);

      await page.keyboard.press('Escape');
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu after Esc');
      check('Esc goes back to the menu with the focus on "설정"',
        await page.evaluate(() => document.activeElement.id) === 'settings-open');
      await checkScreen(page, 'the high-contrast menu', true);

      await page.locator('#start').click();
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question');
      await page.waitForFunction(() => document.querySelector('#hud-center').textContent !== '');
      const canvas = await page.locator('#canvas').screenshot();
      const white = await page.evaluate(async (data) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const surface = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        surface.drawImage(bitmap, 0, 0);
        const { data: pixels } = surface.getImageData(0, 0, bitmap.width, bitmap.height);
        let count = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          count += pixels[i] === 255 && pixels[i + 1] === 255 && pixels[i + 2] === 255 ? 1 : 0;
        }
        return count / (pixels.length / 4);
      }, canvas.toString('base64'));
      check('the canvas draws the question in the high-contrast look (white ground)', white > 0.8, String(white));
      await shot(page, 'question-high-contrast');
      await checkScreen(page, 'a high-contrast question', true);

      await answerOne(page);
      await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
      await page.waitForFunction(() => document.querySelector('#toast').textContent !== '');
      const toast = await page.locator('#toast').evaluate((node) => ({ mark: getComputedStyle(node, '::before').content,
        kind: node.className }));
      check('the feedback carries its mark in the high-contrast look', /[✓✗]/.test(toast.mark), JSON.stringify(toast));
      await shot(page, 'feedback-high-contrast');
      await checkScreen(page, 'high-contrast feedback', true);
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'the next question');
      await page.locator('#quit').click();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu after "메인으로"');

      await page.locator('#records-open').click();
      await page.locator('#records').waitFor({ state: 'visible' });
      await page.locator('#records details summary').first().click();
      await checkScreen(page, 'the high-contrast records', true);
      await page.locator('#records-close').click();
      await page.locator('#records').waitFor({ state: 'hidden' });
      await page.evaluate((text) => window.__vexoGameUi.setState(text), levelDialog);
      await page.locator('#dialog').waitFor({ state: 'visible' });
      await checkScreen(page, 'a high-contrast dialog', true);

      const logBefore = await readLogOf(page);
      await page.reload();
      const again = await waitForStateOf(page, (s) => s.menuVisible, 'the menu after a reload', 30000);
      check('the choice outlives a reload', again.highContrast === true && (await pageLook(page)).highContrast);

      // The keyboard alone: to "설정", Enter, Space, Esc.
      await page.locator('#settings-open').focus();
      await page.keyboard.press('Enter');
      await waitForStateOf(page, (s) => s.settings, 'the panel by keyboard');
      await page.keyboard.press('Space');
      await waitForStateOf(page, (s) => s.settings && !s.highContrast, 'the standard look by keyboard');
      await page.keyboard.press('Escape');
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu by keyboard');
      await page.reload();
      const off = await waitForStateOf(page, (s) => s.menuVisible, 'the menu after the second reload', 30000);
      check('Enter, Space and Esc turn it off again, for good', !off.highContrast &&
        !(await pageLook(page)).highContrast && await kept(page) === 'high_contrast=0\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n');
      check('the settings leave the log alone', await readLogOf(page) === logBefore && logBefore.split('\n').length === 3,
        JSON.stringify(logBefore));
    } catch (error) {
      check('the mouse and keyboard run', false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }

  // Touch: a tablet.
  {
    const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true, isMobile: true });
    try {
      const { page } = await openGame(context);
      await page.locator('#settings-open').tap();
      await waitForStateOf(page, (s) => s.settings, 'the panel by touch');
      await toggle(page).tap();
      await waitForStateOf(page, (s) => s.settings && s.highContrast, 'the look by touch');
      await page.locator('#settings-back').tap();
      const menu = await waitForStateOf(page, (s) => s.menuVisible, 'the menu by touch');
      check('a tablet reaches the panel, the switch and the way back by touch',
        menu.highContrast === true && (await pageLook(page)).highContrast);
    } catch (error) {
      check('the touch run', false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }

  // "틀리면 다시 풀기" on a phone, where the options are the page's own buttons.
  {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
    try {
      const { page } = await openGame(context);
      await page.locator('#settings-open').tap();
      await waitForStateOf(page, (s) => s.settings, 'the panel');
      const tryAgain = page.locator('#settings-toggles button').nth(1);
      check('the panel offers "틀리면 다시 풀기", off', (await tryAgain.textContent()) === '틀리면 다시 풀기꺼짐');
      await tryAgain.tap();
      await waitForStateOf(page, (s) => s.settings && s.settings.toggles[1].on, 'try again on');
      await page.locator('#settings-back').tap();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
      // Every word the game takes from the page, in order.
      await page.evaluate(() => {
        const ui = window.__vexoGameUi;
        const consume = ui.consumeAction;
        window.__wordsTaken = [];
        ui.consumeAction = function () {
          const word = consume.call(this);
          if (word) {
            window.__wordsTaken.push(word);
          }
          return word;
        };
      });
      await page.locator('#start').tap();
      const seen = { wrong: 0, shown: 0, right: 0, ruledOutIgnored: false, marked: false };
      // Each question: the first open option, until a question has gone wrong twice.
      while (seen.shown === 0 && seen.right + seen.wrong < 30) {
        // A level may end first (six questions without two wrong tries): on to the next one.
        let state = await waitForStateOf(page, (s) => (s.hudVisible && s.toastText === '') || s.modalVisible,
          'a question or the end of a level', 20000);
        if (state.modalVisible) {
          await page.locator('#dialog-primary').tap();
          state = await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question', 20000);
        }
        const ruledOut = state.ruledOut || [];
        const buttons = page.locator('button.option');
        const wordsBefore = await page.evaluate(() => window.__wordsTaken.length);
        let struck = false;
        if (ruledOut.length > 0) {
          const out = buttons.nth(ruledOut[0]);
          struck = await out.getAttribute('aria-disabled') === 'true' &&
            await out.evaluate((node) => node.classList.contains('ruled-out') &&
              getComputedStyle(node).textDecorationLine === 'line-through');
          await out.tap({ force: true }); // as a finger would, disabled or not
        }
        const choice = [0, 1, 2, 3].find((index) => !ruledOut.includes(index));
        await buttons.nth(choice).tap();
        const feedback = await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
        if (ruledOut.length > 0) {
          // The game took the words in order: the tap on the option ruled out sent none.
          const taken = await page.evaluate((from) => window.__wordsTaken.slice(from), wordsBefore);
          seen.ruledOutIgnored = struck && JSON.stringify(taken) === JSON.stringify([`option:${choice}`]);
          seen.taken = taken;
        }
        const toast = await page.locator('#toast').evaluate((node) => ({ wrong: node.classList.contains('wrong'),
          mark: getComputedStyle(node, '::before').content }));
        if (feedback.toastText === '맞았습니다.') {
          seen.right += 1;
        } else {
          seen.wrong += 1;
          check(`a wrong try's toast ("${feedback.toastText}") is marked wrong`, toast.wrong && toast.mark.includes('✗'));
        }
        if (feedback.rightOption !== undefined) {
          seen.shown += 1;
          const right = buttons.nth(feedback.rightOption);
          seen.marked = await right.evaluate((node) => node.classList.contains('right-answer') &&
            getComputedStyle(node, '::before').content.includes('✓')) &&
            !(await page.locator('.stack-question').textContent()).includes('○');
          await shot(page, 'answer-shown-phone');
        }
      }
      check('an option tried wrong is struck through and disabled, and a tap on it changes nothing',
        seen.ruledOutIgnored, JSON.stringify(seen));
      check('after two wrong tries the sentence shows the whole word and the right option is marked with a tick',
        seen.shown === 1 && seen.marked, JSON.stringify(seen));
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'the next question', 20000);
      await page.locator('#quit').tap();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
      const row = (await readLogOf(page)).trim().split('\r\n').at(-1).split(',');
      // correct_actions, wrong_actions, hints_used: first tries right, every wrong try, answers shown.
      const firstTries = Number(row[7]);
      check('the row counts every wrong try and the answer shown as a hint',
        Number(row[8]) === seen.wrong && Number(row[9]) === 1 && firstTries <= seen.right, row.join(','));
    } catch (error) {
      check('the try-again run', false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }

  // The system asks for more contrast: the game starts in it until the player chooses.
  for (const [what, options] of [['prefers-contrast: more', { contrast: 'more' }],
    ['forced colours', { forcedColors: 'active' }]]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...options });
    try {
      const { page, menu } = await openGame(context);
      check(`${what}: the game starts in the high-contrast look and keeps no choice of its own`,
        menu.highContrast === true && (await pageLook(page)).highContrast && await kept(page) === null);
      if (options.contrast) {
        await page.locator('#settings-open').click();
        await waitForStateOf(page, (s) => s.settings, 'the panel');
        await toggle(page).click();
        await waitForStateOf(page, (s) => s.settings && !s.highContrast, 'the standard look');
        await page.reload();
        const chosen = await waitForStateOf(page, (s) => s.menuVisible, 'the menu after a reload', 30000);
        check(`${what}: the player's own choice holds over the system's`,
          !chosen.highContrast && !(await pageLook(page)).highContrast);
      }
    } catch (error) {
      check(`the run with ${what}`, false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }

  // A damaged kept value gives the defaults; the game and its log go on.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const { page } = await openGame(context);
      await page.locator('#start').click();
      await waitForStateOf(page, (s) => s.hudVisible && s.toastText === '', 'a question');
      await answerOne(page);
      await waitForStateOf(page, (s) => s.toastText !== '', 'the feedback');
      await page.locator('#quit').click();
      await waitForStateOf(page, (s) => s.menuVisible, 'the menu');
      const log = await readLogOf(page);
      for (const damaged of ['high_contr', 'high_contrast=2\n', '\u0000\u00ff\ufffd=1', 'x'.repeat(100000)]) {
        await page.evaluate(([key, text]) => localStorage.setItem(key, text), [KEPT, damaged]);
        await page.reload();
        const menu = await waitForStateOf(page, (s) => s.menuVisible, 'the menu over a damaged value', 30000);
        check(`a damaged kept value (${JSON.stringify(damaged.slice(0, 16))}) gives the standard look, ` +
          'and the log keeps its rows', !menu.highContrast && !(await pageLook(page)).highContrast &&
          await readLogOf(page) === log && log.split('\n').length === 3);
      }
      await page.locator('#start').click();
      check('over a damaged value the game still plays',
        await waitForStateOf(page, (s) => s.hudVisible, 'a question').then(() => true, () => false));
    } catch (error) {
      check('the damaged-value run', false, String(error && error.stack || error));
    } finally {
      await context.close();
    }
  }
} catch (error) {
  check('the looks run', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
}

finish();
