// Links and files from strangers, in headless Chromium: the editor's share
// links and stage files, the game page's run files and what it reads back
// from the browser's storage. Each is answered with its reason in the
// desktop's words, is read no further than its bound (the page's reads and
// inflation are counted as they happen), and leaves the page working: the
// grid and its undo steps kept, the game playing on. How long each takes,
// and the tab's heap, are measured by bench/web/hostile.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile, rm } from 'node:fs/promises';
import { deflateRawSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, keepShot, sleep, REPO, tellLanguage } from './harness.mjs';
import { hostileLinks, hostileStageFiles, hostileRunFiles, fragmentOf, STAGE1 } from './hostile_inputs.mjs';

const STAGE_FILE_MAX_BYTES = 65536;
const RUN_FILE_MAX_BYTES = 4194304;
// What the browser may inflate past the bound before the page stops it:
// a slice of input's worth, far under this.
const INFLATE_SLACK = 1 << 20;

let browser;
let server;
let scratch;

before(async () => {
  server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
  browser = await launch();
  scratch = await mkdtemp(path.join(os.tmpdir(), 'tovak-hostile-'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

// Runs before the page's own scripts: counts the bytes the page takes out
// of a DecompressionStream (the editor's only) and the largest file or
// blob it reads.
function countReads(withInflate) {
  window.hostile = { inflated: 0, largestRead: 0 };
  const note = (blob) => { window.hostile.largestRead = Math.max(window.hostile.largestRead, blob.size); };
  for (const m of ['arrayBuffer', 'text', 'stream']) {
    const real = Blob.prototype[m];
    Blob.prototype[m] = function () { note(this); return real.call(this); };
  }
  for (const m of ['readAsText', 'readAsArrayBuffer', 'readAsBinaryString', 'readAsDataURL']) {
    const real = FileReader.prototype[m];
    FileReader.prototype[m] = function (blob, ...rest) { note(blob); return real.call(this, blob, ...rest); };
  }
  const Real = window.DecompressionStream;
  if (!withInflate || !Real) return;
  window.DecompressionStream = function (format) {
    const inner = new Real(format);
    const counter = new TransformStream({
      transform(chunk, c) {
        window.hostile.inflated += chunk.length;
        c.enqueue(chunk);
      },
    });
    return { writable: inner.writable, readable: inner.readable.pipeThrough(counter) };
  };
}

async function onPage(name, url, body, { inflate = false } = {}) {
  const page = await browser.newPage();
  // The editor's refusals are read in English (its Japanese is checked in
  // editor_language.test.mjs); the game's pages keep the browser's language.
  if (url.includes('editor.html')) {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'en-US' });
      Object.defineProperty(navigator, 'languages', { get: () => ['en-US'] });
    });
  } else {
    await tellLanguage(page, browser);
  }
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(countReads, inflate);
  try {
    await page.goto(url, { waitUntil: 'load' });
    await body(page, errors);
  } catch (e) {
    await keepShot(page, 'hostile ' + name);
    throw e;
  } finally {
    await page.close();
  }
}

// ---- the editor ---------------------------------------------------------

const rowsOf = (page) => page.evaluate(() => window.tovakEditor.rows());
const undoDepth = (page) => page.evaluate(() => window.tovakEditor.undoDepth());
const stage1Rows = STAGE1.toString('latin1').split('\r\n').slice(0, 12);

// Paints one cell with the chosen tile: one undo step.
async function paintCell(page, column, row) {
  const { x, y } = await page.evaluate((column, row) => {
    const s = window.tovakEditor.tileSize();
    const r = document.getElementById('grid').getBoundingClientRect();
    return { x: r.left + (column + 0.5) * s, y: r.top + (row + 0.5) * s };
  }, column, row);
  await page.mouse.click(x, y);
}

// The editor's message after `act`, which must say something anew.
async function answerTo(page, act) {
  await page.evaluate(() => {
    const m = document.getElementById('message');
    m.textContent = '';
    window.hostile.inflated = 0;
    window.hostile.largestRead = 0;
  });
  await act();
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 20000 });
  return page.evaluate(() => ({ text: document.getElementById('message').textContent, ...window.hostile }));
}

async function openEditor(page) {
  await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
}

test('share links from strangers: each refused with its reason, read no further than a stage file, the grid and its undo kept', async () => {
  const links = hostileLinks();
  await onPage('links', server.url + 'editor.html', async (page, errors) => {
    await openEditor(page);
    await paintCell(page, 4, 5);
    await paintCell(page, 6, 5);
    const painted = await rowsOf(page);
    assert.equal(await undoDepth(page), 2);
    for (const link of links) {
      const got = await answerTo(page, () => page.evaluate((f) => { location.hash = f; }, link.fragment));
      assert.match(got.text, link.why, link.name);
      assert.match(got.text, /The grid is unchanged\.$/, link.name);
      assert.deepEqual(await rowsOf(page), painted, link.name);
      assert.equal(await undoDepth(page), 2, link.name);
      assert.ok(got.inflated <= STAGE_FILE_MAX_BYTES + INFLATE_SLACK, `${link.name}: ${got.inflated} bytes inflated`);
      // Those refused for what they inflate to were read up to the bound.
      if (link.inflates) assert.ok(got.inflated > STAGE_FILE_MAX_BYTES, `${link.name}: ${got.inflated} bytes inflated`);
    }
    // The page still opens a good link, and undo goes back through it to
    // the strokes painted before the strangers' links.
    const opened = await answerTo(page, () => page.evaluate((f) => { location.hash = f; }, fragmentOf(deflateRawSync(STAGE1))));
    assert.equal(opened.text, 'Opened the stage from the link.');
    assert.deepEqual(await rowsOf(page), stage1Rows);
    await page.click('#undo');
    assert.deepEqual(await rowsOf(page), painted);
    await page.click('#undo');
    await page.click('#undo');
    assert.equal(await undoDepth(page), 0);
    assert.deepEqual(errors, []);
  }, { inflate: true });

  // Opened from the link itself: a new stage instead, and a working grid.
  const bomb = links.find((l) => l.inflates);
  await onPage('bomb link', server.url + 'editor.html' + bomb.fragment, async (page, errors) => {
    await openEditor(page);
    await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 20000 });
    const text = await page.$eval('#message', (m) => m.textContent);
    assert.match(text, bomb.why);
    assert.match(text, /A new stage is shown instead\.$/);
    assert.ok(await page.evaluate(() => window.hostile.inflated) <= STAGE_FILE_MAX_BYTES + INFLATE_SLACK);
    const fresh = await rowsOf(page);
    assert.equal(fresh[0].length, 20);
    await paintCell(page, 4, 5);
    assert.equal(await undoDepth(page), 1);
    assert.notDeepEqual(await rowsOf(page), fresh);
    assert.deepEqual(errors, []);
  }, { inflate: true });
});

test('stage files from strangers: refused by their size unread, or named by line, the grid and its undo kept', async () => {
  const files = hostileStageFiles();
  await onPage('stage files', server.url + 'editor.html', async (page, errors) => {
    await openEditor(page);
    await paintCell(page, 4, 5);
    const painted = await rowsOf(page);
    const input = await page.$('#file');
    for (const f of files) {
      const file = path.join(scratch, f.name);
      await writeFile(file, f.bytes());
      const got = await answerTo(page, () => input.uploadFile(file));
      await rm(file);
      assert.match(got.text, new RegExp(`^Not opened – ${f.name.replace('.', '\\.')}: `), f.name);
      assert.match(got.text, f.why, f.name);
      assert.deepEqual(await rowsOf(page), painted, f.name);
      assert.equal(await undoDepth(page), 1, f.name);
      assert.ok(got.largestRead <= STAGE_FILE_MAX_BYTES + 1, `${f.name}: a read of ${got.largestRead} bytes`);
    }
    // A good file still opens, one undo step over the painted cell.
    const good = path.join(scratch, 'stage1.txt');
    await writeFile(good, STAGE1);
    await input.uploadFile(good);
    await page.waitForFunction(() => window.tovakEditor.rows()[0].length === 124, { timeout: 10000 });
    await page.click('#undo');
    assert.deepEqual(await rowsOf(page), painted);
    assert.deepEqual(errors, []);
  });
});

// ---- the game's page ------------------------------------------------------

async function answerQuestion(page) {
  await page.waitForSelector('.dialog button', { timeout: 20000 });
  const buttons = await page.$$('.dialog button');
  for (const b of buttons) {
    if ((await b.evaluate((e) => e.textContent)) === 'はい') return b.click();
  }
  throw new Error('no button はい');
}

const errorLine = (page) => page.$eval('#error', (e) => (e.hidden ? '' : e.textContent));

async function waitFlips(page, count) {
  const start = await page.evaluate(() => Module.page.stats.flips);
  await page.waitForFunction((n) => Module.page.stats.flips >= n, { timeout: 20000, polling: 20 }, start + count);
}

test('run files from strangers: one too long refused unread as the game plays on; a huge pass count named by the game\'s reader; a good run still replays', async () => {
  const [huge, passes] = hostileRunFiles();
  assert.equal(huge.reloads, false);
  await onPage('run files', server.url, async (page) => {
    await answerQuestion(page);
    await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000 });
    // The page's own reads (its gzipped code) are behind it.
    await page.evaluate(() => { window.sameDocument = true; window.hostile.largestRead = 0; });
    const input = await page.$('#run-file');

    const hugeFile = path.join(scratch, huge.name);
    await writeFile(hugeFile, huge.bytes());
    await input.uploadFile(hugeFile);
    await page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 20000 });
    await rm(hugeFile);
    assert.equal(await errorLine(page), huge.why);
    assert.equal(await page.evaluate(() => window.hostile.largestRead), 0);
    await sleep(300);
    assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was reloaded');
    await waitFlips(page, 10);

    // In bounds, it goes to the game's own reader, which names the line.
    const passesFile = path.join(scratch, passes.name);
    await writeFile(passesFile, passes.bytes());
    let navigated = page.waitForNavigation({ waitUntil: 'load' });
    await input.uploadFile(passesFile);
    await navigated;
    await page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 20000 });
    assert.equal(await errorLine(page), passes.why);

    // The page still takes a good run: the replay asks its question.
    navigated = page.waitForNavigation({ waitUntil: 'load' });
    await (await page.$('#run-file')).uploadFile(path.join(REPO, 'runs', 'stage1.run'));
    await navigated;
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    assert.equal(await page.evaluate(() => Module.runs.replaying), true);
    assert.equal(await errorLine(page), '');
  });
});

test('the page\'s storage: a run or a stage stored there longer than its bound is refused in the same words, and the game starts', async () => {
  const tooLongRun = 'x'.repeat(RUN_FILE_MAX_BYTES + 1);
  await onPage('storage', server.url, async (page) => {
    await answerQuestion(page);
    await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000 });
    // A stored last attempt saved from the button under the canvas.
    await page.evaluate((t) => localStorage.setItem('tovak-action/data/last-run.txt', t), tooLongRun);
    await page.click('#save-last-run');
    await page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 20000 });
    assert.equal(await errorLine(page), 'tovak-action: browser storage: last-run.txt: longer than 4194304 bytes, not a run file');
    await page.evaluate(() => localStorage.removeItem('tovak-action/data/last-run.txt'));

    // A run left for the next start, as the run-file chooser leaves one.
    await page.evaluate((t) => sessionStorage.setItem('tovak-action/replay-pending', t), tooLongRun);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 20000 });
    assert.equal(await errorLine(page), 'tovak-action: /replay.run: longer than 4194304 bytes, not a run file');
    assert.equal(await page.evaluate(() => Module.runs.replaying), false);
    await answerQuestion(page);
    await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000 });
    await waitFlips(page, 10);

    // The stage the editor leaves for its game, played alone.
    await page.evaluate(() => sessionStorage.setItem('tovak-editor-stage', '0'.repeat(70000)));
    await page.goto(server.url + 'index.html?stage=editor', { waitUntil: 'load' });
    await page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 20000 });
    assert.equal(await errorLine(page), 'tovak-action: the stage from the editor: too long to be a stage file (more than 64 KiB)');
  });
});
