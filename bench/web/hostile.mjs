// What links and files from strangers cost the page, in headless Chromium:
// for each share link of tests/web/hostile_inputs.mjs, opened on the
// editor, the time from the change of the fragment to the editor's answer
// and the tab's JavaScript heap (the peak seen while it worked, sampled
// every 20 ms through the DevTools protocol, and after a collection);
// then each stage file and run file of the table, from the file chosen to
// the answer. The goal: each answered within a second, and no more than
// a few megabytes held beyond the input itself.
// Usage: node bench/web/hostile.mjs [--only TEXT]
//   TOVAK_WEB_DIR=folder measures another build of the page (an older one,
//   for the figures before a change). Needs tests/web's packages (npm ci).
import { mkdtemp, writeFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { serve, launch } from '../../tests/web/harness.mjs';
import { hostileLinks, hostileStageFiles, hostileRunFiles } from '../../tests/web/hostile_inputs.mjs';

const args = process.argv.slice(2);
const only = args.includes('--only') ? args[args.indexOf('--only') + 1] : '';
const MB = 1e6;
const mb = (bytes) => `${(bytes / MB).toFixed(1)} MB`;

// The JavaScript heap and, where Chromium tells them, the array buffers and
// the embedder's objects outside it.
async function heapOf(cdp) {
  const h = await cdp.send('Runtime.getHeapUsage');
  return h.usedSize + (h.backingStorageSize || 0) + (h.embedderHeapUsedSize || 0);
}

// Set before the editor's scripts: when each fragment change reached the
// page, and when the editor's message changed after it.
function watchAnswers() {
  window.benchTimes = { hash: 0, answer: 0 };
  window.addEventListener('hashchange', () => { window.benchTimes.hash = performance.now(); }, true);
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      if (document.getElementById('message').textContent) window.benchTimes.answer = performance.now();
    }).observe(document.getElementById('message'), { childList: true, characterData: true, subtree: true });
  });
}

// Runs `act` and waits for `done` in the page, sampling the heap meanwhile.
async function measure(page, cdp, act, done) {
  await cdp.send('HeapProfiler.collectGarbage');
  const before = await heapOf(cdp);
  let peak = before;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      try { peak = Math.max(peak, await heapOf(cdp)); } catch (e) { /* navigating */ }
      await new Promise((r) => setTimeout(r, 20));
    }
  })();
  const t0 = Date.now();
  await act();
  await page.waitForFunction(done, { timeout: 300000, polling: 10 });
  const ms = Date.now() - t0;
  sampling = false;
  await sampler;
  await cdp.send('HeapProfiler.collectGarbage');
  const after = await heapOf(cdp);
  return { ms, before, peak, after };
}

function row(name, r, text, inPage = '') {
  console.log(`| ${name} | ${r.ms} ms | ${inPage} | ${mb(r.before)} | ${mb(r.peak)} | ${mb(r.after)} | ${text.slice(0, 90)} |`);
}

const server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
const browser = await launch();
const scratch = await mkdtemp(path.join(os.tmpdir(), 'tovak-hostile-bench-'));
console.log(`load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}, page from ${process.env.TOVAK_WEB_DIR || 'build-web'}`);
console.log('| input | answered in | of which the editor (from hashchange) | heap before | heap peak | heap after (collected) | answer |');
console.log('|---|---:|---:|---:|---:|---:|---|');
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchAnswers);
  const cdp = await page.createCDPSession();
  const message = () => document.getElementById('message').textContent !== '';
  const clear = () => page.evaluate(() => { document.getElementById('message').textContent = ''; });
  await page.goto(server.url + 'editor.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
  for (const link of hostileLinks()) {
    if (only && !link.name.includes(only)) continue;
    await clear();
    const r = await measure(page, cdp, () => page.evaluate((f) => { location.hash = f; }, link.fragment), message);
    const t = await page.evaluate(() => window.benchTimes);
    row(`link: ${link.name} (${link.fragment.length} characters)`, r, await page.$eval('#message', (m) => m.textContent),
      `${(t.answer - t.hash).toFixed(0)} ms`);
  }
  const input = await page.$('#file');
  for (const f of hostileStageFiles()) {
    if (only && !f.name.includes(only)) continue;
    const file = path.join(scratch, f.name);
    await writeFile(file, f.bytes());
    await clear();
    const r = await measure(page, cdp, () => input.uploadFile(file), message);
    await rm(file);
    row(`stage file: ${f.name}`, r, await page.$eval('#message', (m) => m.textContent));
  }
  await page.close();

  for (const f of hostileRunFiles()) {
    if (only && !f.name.includes(only)) continue;
    const game = await browser.newPage();
    const gameCdp = await game.createCDPSession();
    await game.goto(server.url, { waitUntil: 'load' });
    await game.waitForSelector('.dialog button', { timeout: 20000 });
    const file = path.join(scratch, f.name);
    await writeFile(file, f.bytes());
    const r = await measure(game, gameCdp, () => game.$('#run-file').then((i) => i.uploadFile(file)),
      () => !document.getElementById('error').hidden);
    await rm(file);
    row(`run file: ${f.name}`, r, await game.$eval('#error', (e) => e.textContent));
    await game.close();
  }
} finally {
  await browser.close();
  await server.close();
  await rm(scratch, { recursive: true, force: true });
}
