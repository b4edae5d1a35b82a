// The page with no network: once visited, the game and the stage editor
// load and play with the network switched off (the DevTools protocol's
// offline emulation, and the server gone); a new build on the server is
// taken whole at the next visit, never a mix of two builds, and the
// player's storage is left alone; Chromium finds the page installable.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openPage, keepShot, sleep, PAGE_DIR, REPO } from './harness.mjs';

const PYTHON = process.env.PYTHON3 || 'python3';
const WORKER = path.join(REPO, 'src', 'platform', 'web', 'service_worker.js');
const LISTER = path.join(REPO, 'src', 'platform', 'web', 'offline_list.py');

// A copy of the built page marked as build `mark` in its page and in its
// code, with its service worker written again for what it now holds.
function build(mark) {
  const dir = mkdtempSync(path.join(os.tmpdir(), `tovak-build-${mark}-`));
  cpSync(PAGE_DIR, dir, { recursive: true });
  const html = path.join(dir, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace('<head>', `<head>\n<meta name="tovak-build" content="${mark}">`));
  writeFileSync(path.join(dir, 'index.js'), readFileSync(path.join(dir, 'index.js'), 'utf8') + `\nwindow.tovakBuild = '${mark}';\n`);
  execFileSync(PYTHON, [LISTER, dir, WORKER]);
  return dir;
}

// A server of whichever build is current.
async function serveBuilds() {
  const state = { dir: null };
  const server = await serve({ alter: (name) => readFileSync(path.join(state.dir, name)) });
  return { ...server, use: (dir) => { state.dir = dir; } };
}

const builds = {};
let browser;
before(async () => {
  builds.A = build('A');
  builds.B = build('B');
  browser = await launch();
});
after(async () => {
  await browser.close();
});

async function answer(page) {
  await page.waitForSelector('.dialog button', { timeout: 20000 });
  await page.click('.dialog button');  // はい
  await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000, polling: 20 });
}

// The first visit: the title, every sound, and the worker active with the
// build's files kept.
async function firstVisit(url) {
  const { page, errors } = await openPage(browser, url, { worker: true });
  await answer(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller || Module.page.stats.soundsReady === 13,
    { timeout: 30000, polling: 50 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  return { page, errors };
}

// The game's script starts after the page's first frame, not by its load:
// its mark is waited for.
async function marks(page) {
  await page.waitForFunction(() => window.tovakBuild, { timeout: 30000 });
  return page.evaluate(() => [document.querySelector('meta[name=tovak-build]').content, window.tovakBuild]);
}

async function offline(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

test('visited once, the game and the stage editor start and play with the network off', async () => {
  const server = await serveBuilds();
  server.use(builds.A);
  let shot = null;
  try {
    const first = await firstVisit(server.url);
    shot = first.page;
    // The editor opened once with the network on keeps its files too.
    const { page: editor } = await openPage(browser, server.url + 'editor.html', { worker: true });
    await editor.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
    await editor.waitForFunction(async () => {
      const build = await (await fetch('sw.js')).text();
      const files = JSON.parse(build.slice(build.indexOf('{'), build.indexOf(';\n')));
      const cache = await caches.open('tovak-build-' + files.version);
      const kept = await cache.keys();
      return kept.length === Object.keys(files.game).length + Object.keys(files.editor).length;
    }, { timeout: 60000, polling: 500 });
    await editor.close();
    await first.page.close();
    await server.close();  // no server at all, and the network off

    const { page, errors } = await openPage(browser, 'about:blank', { worker: true });
    shot = page;
    await offline(page);
    await page.goto(server.url, { waitUntil: 'load' });
    await answer(page);
    assert.deepEqual(await marks(page), ['A', 'A']);
    // Play: Space starts, → held moves the view; every sound arrives.
    const sky = () => page.evaluate(() => Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 100, 800, 400).data));
    await page.keyboard.press('Space');
    await sleep(1500);
    const before = await sky();
    await page.keyboard.down('ArrowRight');
    await sleep(2000);
    await page.keyboard.up('ArrowRight');
    const now = await sky();
    let changed = 0;
    for (let i = 0; i < now.length; i += 4) if (Math.abs(now[i] - before[i]) > 30) changed++;
    assert.ok(changed / (now.length / 4) > 0.05, `the view moved with → held: ${changed}`);
    await page.waitForFunction(() => Module.page.stats.soundsReady === 13, { timeout: 20000 });
    assert.deepEqual(errors, []);

    // The editor with the network off: its page, its pictures, the prover's verdict.
    const ed = await openPage(browser, 'about:blank', { worker: true });
    shot = ed.page;
    await offline(ed.page);
    await ed.page.goto(server.url + 'editor.html', { waitUntil: 'load' });
    await ed.page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
    await ed.page.waitForFunction(() => window.tovakEditor.verdict().phases.some((p) => p.state === 'ok'),
      { timeout: 180000, polling: 500 });
    assert.deepEqual(ed.errors, []);
  } catch (e) {
    if (shot) await keepShot(shot, 'offline');
    throw e;
  }
});

test('the editor opened alone keeps its own files and fetches none of the game\'s; the game visited later keeps its own', async () => {
  // A server of its own is an origin of its own: no worker from the other tests.
  const asked = new Set();
  const server = await serve({ alter: (name, bytes) => { asked.add(name.replace(/^\//, '')); return readFileSync(path.join(builds.A, name)); } });
  const { page, errors } = await openPage(browser, server.url + 'editor.html', { worker: true });
  try {
    await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
    const files = await page.evaluate(async () => {
      const build = await (await fetch('sw.js')).text();
      return JSON.parse(build.slice(build.indexOf('{'), build.indexOf(';\n')));
    });
    await page.waitForFunction(async (f) => {
      const kept = await (await caches.open('tovak-build-' + f.version)).keys();
      return kept.length >= Object.keys(f.editor).length;
    }, { timeout: 60000, polling: 500 }, files);
    await sleep(2000);  // a game's keeping, were it started, would be under way
    const kept = await page.evaluate(async (f) => (await (await caches.open('tovak-build-' + f.version)).keys())
      .map((r) => new URL(r.url).pathname.replace(/^\//, '')), files);
    const gameOnly = Object.keys(files.game).filter((n) => !(n in files.editor));
    assert.deepEqual(kept.filter((n) => gameOnly.includes(n)), [], 'none of the game\'s files kept');
    assert.deepEqual([...asked].filter((n) => gameOnly.includes(n)), [], 'none of the game\'s files fetched');
    assert.deepEqual(kept.sort(), Object.keys(files.editor).sort());
    assert.deepEqual(errors, []);
    // The game visited after it asks the worker the editor installed for the game's files.
    const game = await firstVisit(server.url);
    await game.page.waitForFunction(async (f) => {
      const all = await (await caches.open('tovak-build-' + f.version)).keys();
      return all.length === new Set([...Object.keys(f.game), ...Object.keys(f.editor)]).size;
    }, { timeout: 60000, polling: 500 }, files);
    await game.page.close();
  } catch (e) {
    await keepShot(page, 'offline-editor-alone');
    throw e;
  } finally {
    await page.close();
    await server.close();
  }
});

test('a new build on the server is taken whole at the next visit, and the player\'s storage is left alone', async () => {
  const server = await serveBuilds();
  server.use(builds.A);
  try {
    const first = await firstVisit(server.url);
    const settings = 'version = 1\nlanguage = en\n';
    await first.page.evaluate((s) => {
      localStorage.setItem('tovak-action/config/settings.ini', s);
      localStorage.setItem('tovak-action/data/records.txt', 'tovak-records 1\n');
    }, settings);
    await first.page.close();

    // B on the server: the next visit is still all A, while B is fetched beside it.
    server.use(builds.B);
    const second = await openPage(browser, server.url, { worker: true });
    assert.deepEqual(await marks(second.page), ['A', 'A']);
    await second.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.waiting && r.waiting.state === 'installed';
    }, { timeout: 30000, polling: 200 });
    assert.deepEqual(await marks(second.page), ['A', 'A']);
    await second.page.close();

    // With no page of A open, the visit after is all B, A's files gone.
    const third = await openPage(browser, server.url, { worker: true });
    assert.deepEqual(await marks(third.page), ['B', 'B']);
    await answer(third.page);
    const caches = await third.page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('tovak-build-')));
    assert.equal(caches.length, 1, caches.join(', '));
    assert.deepEqual(await third.page.evaluate(() => [localStorage.getItem('tovak-action/config/settings.ini'),
      localStorage.getItem('tovak-action/data/records.txt')]), [settings, 'tovak-records 1\n']);
    assert.deepEqual(third.errors, []);
    await third.page.close();
  } finally {
    await server.close();
  }
});

test('Chromium finds the page installable: manifest, icons, service worker', async () => {
  const server = await serveBuilds();
  server.use(builds.A);
  try {
    const { page } = await firstVisit(server.url);
    await page.reload({ waitUntil: 'load' });
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'fullscreen');
    assert.equal(parsed.orientation, 'landscape');
    await page.close();
  } finally {
    await server.close();
  }
});
