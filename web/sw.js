// Keeps every file of one build, so the game opens and plays with no network
// after the first visit. Each build has its own cache; a new build (a changed
// version below, which makes this file differ) fills its cache while the old
// one keeps serving, then takes over and drops the old cache.
'use strict';

const VERSION = '@JOGAKMAL_WEB_VERSION@';
const CACHE_PREFIX = 'jogakmal-';
const CACHE = CACHE_PREFIX + VERSION;
// Each file with the SHA-256 of this build's bytes; './' is the page.
const FILES = [@JOGAKMAL_WEB_FILES@];

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The page has just downloaded most files, so they are taken from the
// browser's HTTP cache as they are; only a file missing there, or one that is
// not this build's (an older copy), is downloaded again. Nothing is kept that
// differs from what this build shipped.
async function keep(cache, file, hash) {
  for (const mode of ['force-cache', 'reload']) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (response.ok && await sha256(await response.clone().arrayBuffer()) === hash) {
      await cache.put(file, response);
      return;
    }
  }
  throw new Error(`${file} is not the file of build ${VERSION}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(([file, hash]) => keep(cache, file, hash)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The documents the guide and the page name, served under their own names.
// They are not part of the first visit: each is kept once it has been opened,
// and then opens with no network too.
const DOCUMENTS = ['LICENSE.txt', 'THIRD_PARTY_NOTICES.txt', 'RESEARCH_BASIS.md'];

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
    const page = name === '' || name === 'index.html' || (request.mode === 'navigate' && name === null);
    if (page) {
      return (await cache.match('./', { ignoreSearch: true })) || fetch(request);
    }
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) {
      return kept;
    }
    try {
      const response = await fetch(request);
      if (response.ok && DOCUMENTS.includes(name)) {
        await cache.put(name, response.clone());
      }
      return response;
    } catch (error) {
      // No network: a way into the game still opens it.
      const pageCopy = request.mode === 'navigate' && !DOCUMENTS.includes(name) ? await cache.match('./') : null;
      if (pageCopy) {
        return pageCopy;
      }
      throw error;
    }
  })());
});
