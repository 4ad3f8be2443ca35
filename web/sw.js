// Offline play: once the page says its title face is up, every file of the game goes into the cache
// (nothing is fetched for it before, so the first start is not slowed).
'use strict';
const CACHE = 'gostop-v1';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));

let filling = null;
async function fill() {
  const listing = await (await fetch('site.json', { cache: 'no-cache' })).json();
  const files = ['./', 'index.html', 'gostop.js', 'gostop-web.js', 'gostop-web.wasm', 'site.json',
    'manifest.webmanifest', 'icon.png'];
  for (const p of listing.pictures) files.push('res/' + p.file);
  for (const s of listing.sounds) files.push('res/' + s.name);
  for (const set of listing.fonts) for (const f of set.files) files.push('fonts/' + f.file);
  const cache = await caches.open(CACHE);
  for (const f of files) {
    if (!(await cache.match(f))) await cache.add(f).catch(() => {});
  }
}
self.addEventListener('message', (e) => {
  if (e.data && e.data.fill && !filling) filling = fill().catch(() => { filling = null; });
});
// Online, the network's answer (so a new build is taken at once) refreshes the cache once the cache
// exists; offline, the cached file.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== self.location.origin) return;
  // The page with test parameters is the same page.
  const key = url.origin + url.pathname;
  e.respondWith(fetch(e.request).then(async (r) => {
    if (r.ok && !url.search && (await caches.has(CACHE))) (await caches.open(CACHE)).put(key, r.clone());
    return r;
  }).catch(async () => (await caches.match(key, { ignoreSearch: true })) || Response.error()));
});
