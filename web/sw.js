// Keeps every file of one build, so the game opens and plays with no network
// after the first visit. Each build has its own cache; a new build (a changed
// version below, which makes this file differ) fills its cache while the old
// one keeps serving, then takes over and drops the old cache.
'use strict';

const VERSION = '@JOGAKMAL_WEB_VERSION@';
const CACHE_PREFIX = 'jogakmal-';
const CACHE = CACHE_PREFIX + VERSION;
const FILES = [@JOGAKMAL_WEB_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so a new version never stores old files.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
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
    const kept = request.mode === 'navigate'
      ? await cache.match('./', { ignoreSearch: true })
      : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
