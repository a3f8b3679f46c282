// What the Chromium runs share: the checks' tally, the browser, and waiting
// for the game's state payloads.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const LOG = '/session_logs/orvanta_61_word_completion_sessions.csv';

// Debian's Chromium; the flags keep it from reaching for a network it does not have.
export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function makeChecks() {
  const tally = { passed: 0, failed: 0 };
  const check = (name, ok, detail = '') => {
    if (ok) {
      tally.passed += 1;
      console.log(`ok   ${name}`);
    } else {
      tally.failed += 1;
      console.log(`FAIL ${name}${detail ? `: ${detail}` : ''}`);
    }
  };
  const finish = () => {
    console.log(`${tally.passed} passed, ${tally.failed} failed`);
    process.exit(tally.failed === 0 ? 0 : 1);
  };
  return { check, finish };
}

// A browser with a profile of its own, in a temporary directory.
export async function launchProfile(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jogakmal-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: CHROMIUM_ARGS,
    ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// What the page received so far; empty while a reload is on its way.
export async function payloadsOf(page) {
  try {
    return await page.evaluate(() => (window.__jogakmalPayloads || []).slice());
  } catch (error) {
    if (/context was destroyed|navigat/i.test(String(error))) {
      return [];
    }
    throw error;
  }
}

export async function waitForStateOf(page, predicate, what, timeout = 15000) {
  const start = Date.now();
  for (;;) {
    const list = await payloadsOf(page);
    if (list.length > 0) {
      const state = JSON.parse(list.at(-1));
      if (predicate(state)) {
        return state;
      }
    }
    if (Date.now() - start > timeout) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await page.waitForTimeout(30);
  }
}

// Saves a page's screenshot as <dir>/<name>.png; nothing without a folder.
export function screenshotsTo(dir) {
  return async (page, name) => {
    if (dir) {
      fs.mkdirSync(dir, { recursive: true });
      await page.screenshot({ path: path.join(dir, `${name}.png`) });
    }
  };
}

// The log as the game holds it (or another of its files), once it has loaded from the browser's storage.
export async function readLogOf(page, file = LOG) {
  await page.waitForFunction(() => window.Module && Module.jogakmalLogLoaded, null, { timeout: 20000 });
  return page.evaluate((file) => {
    try {
      return Module.FS.readFile(file, { encoding: 'utf8' });
    } catch {
      return '';
    }
  }, file);
}

// A browser without a profile, for pages in contexts of their own.
export function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

// Puts `text` in place of every row the browser keeps (nothing for an empty
// text), as the page's store holds them, and has the page read it in: a
// player's history for the records, without playing it.
export async function replaceStoredLog(page, text) {
  await page.evaluate(async ({ file, text }) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('jogakmal-logs');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const transaction = db.transaction('pieces', 'readwrite');
    const pieces = transaction.objectStore('pieces');
    pieces.clear();
    if (text) {
      const headEnd = text.indexOf('\n') + 1;
      pieces.put({ key: [0, '', 0], file: file.slice(file.lastIndexOf('/') + 1), head: text.slice(0, headEnd),
        body: text.slice(headEnd) });
    }
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
    try {
      Module.FS.unlink(file);
    } catch {
      // none yet
    }
    await Module.jogakmalLogStore.refresh();
  }, { file: LOG, text });
}
