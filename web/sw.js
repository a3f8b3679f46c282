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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const url = new URL(request.url);
    const page = request.mode === 'navigate' || url.pathname.endsWith('/index.html');
    const kept = page
      ? await cache.match('./', { ignoreSearch: true })
      : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
