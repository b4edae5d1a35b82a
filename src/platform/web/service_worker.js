// The page with no network: this worker keeps one build's files in a
// cache named by the build's version (TOVAK_BUILD, written above by the
// build) and answers the page from it. A new build is a new worker: it
// fills a cache of its own beside the old one, copying the files whose
// content has not changed and fetching the rest, each checked against its
// SHA-256; it takes over only once no page of the old build is open, so a
// page never gets files of two builds. The player's settings, records
// and runs are in the page's own storage, which this never touches.
/* global self, caches, crypto */
'use strict';

const BUILD = self.TOVAK_BUILD;
const PREFIX = 'tovak-build-';
const CACHE = PREFIX + BUILD.version;
const HASH_HEADER = 'X-Tovak-SHA256';
const SCOPE = new URL(self.registration.scope).pathname;

function keyOf(name) {
  return new URL(name, self.registration.scope).href;
}

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from an older build's cache when its content is the same, else
// from the network, refused unless it is the content this build lists.
async function keep(cache, name, digest) {
  if (await cache.match(keyOf(name))) return;
  for (const older of await caches.keys()) {
    if (!older.startsWith(PREFIX) || older === CACHE) continue;
    const hit = await (await caches.open(older)).match(keyOf(name));
    if (hit && hit.headers.get(HASH_HEADER) === digest) {
      await cache.put(keyOf(name), hit);
      return;
    }
  }
  // The page has just loaded most of them: the browser's own copy first,
  // the server's when that is not this build's.
  let response = null;
  let bytes = null;
  for (const mode of ['force-cache', 'reload']) {
    response = await fetch(keyOf(name), { cache: mode });
    if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
    bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) === digest) break;
    if (mode === 'reload') throw new Error(name + ': not this build\'s file (a newer build on the server?)');
  }
  const headers = new Headers(response.headers);
  headers.set(HASH_HEADER, digest);
  headers.delete('Content-Encoding');
  headers.set('Content-Length', String(bytes.byteLength));
  await cache.put(keyOf(name), new Response(bytes, { status: 200, headers: headers }));
}

// One fetch of a file at a time, however many ask for it.
const keeping = new Map();

function keepOnce(cache, name, digest) {
  if (!keeping.has(name)) {
    keeping.set(name, keep(cache, name, digest).finally(() => keeping.delete(name)));
  }
  return keeping.get(name);
}

async function keepAll(files) {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.entries(files).map(([name, digest]) => keepOnce(cache, name, digest)));
}

// Whether an older build kept these files (its first is there): a player
// who used the game or the editor gets the new build's with it.
async function keptBefore(files) {
  const first = Object.keys(files)[0];
  for (const older of await caches.keys()) {
    if (older.startsWith(PREFIX) && older !== CACHE && await (await caches.open(older)).match(keyOf(first))) return true;
  }
  return false;
}

// Whether a page of the game is open: the editor opened alone keeps only
// its own files, not the game's megabyte of music and pictures.
async function gameOpen() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  return pages.some((p) => !new URL(p.url).pathname.endsWith('/editor.html'));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    if (await gameOpen() || await keptBefore(BUILD.game)) await keepAll(BUILD.game);
    if (await keptBefore(BUILD.editor)) await keepAll(BUILD.editor);
  })());
});

// No page of an older build is open any more: its cache goes.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

// A page asks for its own files: the game's once a first visit has them
// all, the stage editor's when it opens.
self.addEventListener('message', (event) => {
  const what = event.data && event.data.tovak === 'keep' ? event.data.what : null;
  if (what === 'editor') event.waitUntil(keepAll(BUILD.editor).catch(() => {}));
  if (what === 'game') event.waitUntil(keepAll(BUILD.game).catch(() => {}));
});

// Everything of this build from the cache; the editor's files, the first
// time it is opened, from the network as they are kept (the rest of them
// follow). Anything else (a file not of the build) is the network's.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  const name = url.pathname.slice(SCOPE.length) || 'index.html';
  const inGame = Object.prototype.hasOwnProperty.call(BUILD.game, name);
  const inEditor = Object.prototype.hasOwnProperty.call(BUILD.editor, name);
  if (!inGame && !inEditor) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(keyOf(name));
    if (hit) return hit;
    if (inEditor) {
      event.waitUntil(keepAll(BUILD.editor).catch(() => {}));
      try {
        await keepOnce(cache, name, BUILD.editor[name]);
        const kept = await cache.match(keyOf(name));
        if (kept) return kept;
      } catch (e) {
        // Not this build's file on the server: the network's answer as it is.
      }
    }
    return fetch(request);
  })());
});
