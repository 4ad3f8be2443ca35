// Offline play: once the page says its title face is up, every file of the game goes into the cache
// (nothing is fetched for it before, so the first start is not slowed); from then on the files come
// from the cache, and a file not yet cached from the network.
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
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.search) {
    // The page with test parameters is the same page.
    e.respondWith(caches.match(url.pathname.endsWith('/') ? './' : url.pathname, { ignoreSearch: true })
      .then((r) => r || fetch(e.request)));
    return;
  }
  e.respondWith(caches.match(e.request).then((r) => r || fetch(e.request)));
});
