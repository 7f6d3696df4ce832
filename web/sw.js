// The page's service worker: keeps the files of its build (their names carry their content's
// hash, so a kept file never goes stale) and the page itself, so that a second visit
// downloads nothing but the page's check and the game starts and plays offline.
'use strict';
/*FILES*/
const FILE_CACHE = 'zd-files';
const PAGE_CACHE = 'zd-page';
const PAGE = new URL('./', self.location).href;
const PAGES = new Set([PAGE, new URL('index.html', PAGE).href]);
const KEPT = new Set(FILES.map((name) => new URL(name, self.location).href));

// The page's loader may have kept most files already; what is missing comes through the
// browser's cache, which holds the files of the visit that installs the worker.
async function keepFiles() {
  const cache = await caches.open(FILE_CACHE);
  const missing = [];
  for (const url of KEPT) if (!(await cache.match(url))) missing.push(url);
  await cache.addAll(missing);
  const page = await caches.open(PAGE_CACHE);
  if (!(await page.match(PAGE))) await page.add(PAGE);
}

// Files of earlier builds go once this build's worker is in charge.
async function forgetOldFiles() {
  const cache = await caches.open(FILE_CACHE);
  for (const request of await cache.keys()) if (!KEPT.has(request.url)) await cache.delete(request);
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepFiles().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(forgetOldFiles().then(() => self.clients.claim()));
});

// The page: from the network (a check that costs nothing when it has not changed), kept for
// the next visit; offline, the kept one.
async function page(request) {
  const cache = await caches.open(PAGE_CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(PAGE, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(PAGE);
    if (kept) return kept;
    throw error;
  }
}

// A file of the build: the kept copy, or the network (kept for the next time).
async function file(request) {
  const cache = await caches.open(FILE_CACHE);
  const kept = await cache.match(request.url);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request.url, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  if (request.mode === 'navigate' && PAGES.has(url.href)) event.respondWith(page(request));
  else if (KEPT.has(url.href)) event.respondWith(file(request));
});
