// The stage editor (editor.html) in headless Chromium: painting by mouse
// with the live verdict compared to the native stagecheck, a sealed stage,
// a lint error on its cell, share links, playing the stage in the game's
// page, and damaged files and links refused with the grid kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, writeFile, readdir, rm } from 'node:fs/promises';
import { deflateRawSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openPage, keepShot, sleep, REPO } from './harness.mjs';

let browser;
let server;
let scratch;

before(async () => {
  // Stylesheets must come as text/css or the browser drops them.
  server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
  // The words checked below are the English ones (editor_language.test.mjs
  // has the Japanese).
  browser = await launch({ lang: 'en-US' });
  scratch = await mkdtemp(path.join(os.tmpdir(), 'tovak-editor-'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

async function onEditor(name, body, fragment = '') {
  const { page, errors } = await openPage(browser, server.url + 'editor.html' + fragment);
  try {
    await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
    await body(page, errors);
  } catch (e) {
    await keepShot(page, 'editor ' + name);
    throw e;
  } finally {
    await page.close();
  }
}

// Rows from a picture of the stage: '.' for '0', other characters as they are.
function stage(...lines) {
  return lines.map((l) => l.replace(/\./g, '0'));
}
const bytesOf = (rows) => rows.map((r) => r + '\r\n').join('');

// What a fresh page shows: 20 columns, a floor, a goal column 9 from the end.
const NEW_STAGE = stage(
  '....................', '....................', '...........2........', '...........2........',
  '...........2........', '...........2........', '...........2........', '...........2........',
  '...........2........', '...........2........', '...........2........', '11111111111111111111');

const rowsOf = (page) => page.evaluate(() => window.tovakEditor.rows());
const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));

// The page position of the middle of a cell, scrolled into view.
async function cellPoint(page, column, row) {
  const { x, y } = await page.evaluate((column, row) => {
    const s = window.tovakEditor.tileSize();
    const box = document.getElementById('grid-box');
    if (column * s < box.scrollLeft || (column + 1) * s > box.scrollLeft + box.clientWidth) {
      box.scrollLeft = column * s - box.clientWidth / 2;
    }
    const r = document.getElementById('grid').getBoundingClientRect();
    return { x: r.left + (column + 0.5) * s, y: r.top + (row + 0.5) * s };
  }, column, row);
  return { x, y };
}

// A mouse stroke over cells in a line, with the left or the right button.
async function stroke(page, [c0, r0], [c1, r1], button = 'left') {
  const a = await cellPoint(page, c0, r0);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button });
  const b = await cellPoint(page, c1, r1);
  await page.mouse.move(b.x, b.y, { steps: 4 * (Math.abs(c1 - c0) + Math.abs(r1 - r0) + 1) });
  await page.mouse.up({ button });
}

async function pick(page, name) {
  const buttons = await page.$$('#palette button');
  for (const b of buttons) {
    if ((await b.evaluate((e) => e.textContent.replace(/\d+$/, ''))) === name) return b.click();
  }
  throw new Error(`no tile ${name}`);
}

// Waits until every phase has its answer; gives the verdict and the lines shown.
async function settled(page, timeout = 180000) {
  await page.waitForFunction(() => {
    const v = window.tovakEditor.verdict();
    return v.phases.every((p) => ['ok', 'fail', 'lint', 'error'].includes(p.state));
  }, { timeout, polling: 200 });
  await sleep(50);
  return {
    verdict: await page.evaluate(() => window.tovakEditor.verdict()),
    lines: await page.$$eval('#phases li', (l) => l.map((e) => e.textContent)),
    lint: await page.$eval('#lint-line', (e) => e.textContent),
  };
}

function stagecheck(file) {
  const exe = process.env.TOVAK_STAGECHECK || path.join(REPO, 'build', 'stagecheck');
  return new Promise((resolve) => {
    execFile(exe, [file], { cwd: REPO }, (error, stdout) => resolve(stdout));
  });
}

async function download(page) {
  const dir = await mkdtemp(path.join(scratch, 'dl-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click('#download');
  for (let i = 0; i < 100; ++i) {
    const names = (await readdir(dir)).filter((n) => !n.endsWith('.crdownload'));
    if (names.length) return path.join(dir, names[0]);
    await sleep(100);
  }
  throw new Error('no download');
}

// The pixel of the grid's canvas at a point of the stage (tile units).
function gridPixel(page, x, y) {
  return page.evaluate((x, y) => {
    const s = window.tovakEditor.tileSize();
    return Array.from(document.getElementById('grid').getContext('2d')
      .getImageData(Math.round(x * s), Math.round(y * s), 1, 1).data.slice(0, 3));
  }, x, y);
}
const isLintRed = ([r, g, b]) => r > 200 && g < 80 && b < 100;

test('a stage painted by mouse is proven as stagecheck proves it; a wall seals it', async () => {
  await onEditor('paint', async (page, errors) => {
    assert.deepEqual(await rowsOf(page), NEW_STAGE);
    // 24 columns, then everything erased with right-button strokes.
    await page.$eval('#length', (e) => { e.value = ''; });
    await page.type('#length', '24');
    await page.click('#set-length');
    await stroke(page, [0, 11], [23, 11], 'right');
    await stroke(page, [11, 2], [11, 10], 'right');
    assert.deepEqual(await rowsOf(page), Array(12).fill('0'.repeat(24)));
    // A floor with a pit at columns 7 and 8, a walker, a goal column.
    await pick(page, 'Block');
    await stroke(page, [0, 11], [6, 11]);
    await stroke(page, [9, 11], [23, 11]);
    await pick(page, 'Walker');
    await stroke(page, [11, 10], [11, 10]);
    await pick(page, 'Goal');
    await stroke(page, [20, 6], [20, 10]);
    const painted = stage(
      '........................', '........................', '........................',
      '........................', '........................', '........................',
      '....................2...', '....................2...', '....................2...',
      '....................2...', '...........5........2...', '1111111..111111111111111');
    assert.deepEqual(await rowsOf(page), painted);
    // A stroke is one step of undo.
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal((await rowsOf(page))[6][20], '0');
    assert.equal((await rowsOf(page))[10][20], '0');
    await page.keyboard.down('Control');
    await page.keyboard.press('y');
    await page.keyboard.up('Control');
    assert.deepEqual(await rowsOf(page), painted);

    const shown = await settled(page);
    const file = await download(page);
    assert.equal(await readFile(file, 'latin1'), bytesOf(painted));
    const native = await stagecheck(file);
    for (const phase of [0, 100, 200]) {
      const m = new RegExp(`phase ${phase}: ok, \\d+ passes \\(([\\d.]+) s\\)`).exec(native);
      assert.ok(m, native);
      const line = shown.lines.find((l) => l.includes(`phase ${phase}:`));
      assert.ok(line.endsWith(`clearable without a miss: best ${m[1]} s`), `${line} / ${native}`);
    }
    const best = shown.verdict.phases[0];
    assert.ok(best.route.length > 10, 'a route to draw');
    assert.deepEqual(best.route[0], [100, 500]);
    // Drawn over the grid through the middle of the player's box.
    const mid = best.route[Math.floor(best.route.length / 2)];
    const [r, g, b] = await gridPixel(page, (mid[0] + 25) / 50, (mid[1] + 25) / 50);
    assert.ok(r > 200 && g > 170 && b < 130, `route colour ${[r, g, b]}`);

    // A wall at column 4 from the top down to the floor, the walker gone.
    await stroke(page, [11, 10], [11, 10], 'right');
    await pick(page, 'Block');
    await stroke(page, [4, 0], [4, 10]);
    const sealed = await settled(page);
    for (const p of sealed.verdict.phases) {
      assert.equal(p.state, 'fail');
      // Stopped at the wall: its left side is at x 200, the player 50 wide.
      assert.ok(p.furthest.x >= 100 && p.furthest.x <= 155, JSON.stringify(p.furthest));
    }
    for (const l of sealed.lines) assert.match(l, /no clear found: every route is blocked/);
    // The farthest point marked in red on the grid.
    const f = sealed.verdict.phases[0].furthest;
    assert.ok(isLintRed(await gridPixel(page, (f.x + 25) / 50, (f.y + 25) / 50)));
    assert.deepEqual(errors, []);
  });
});

test('a lint error is shown on its cell, and a fix clears it', async () => {
  await onEditor('lint', async (page) => {
    await settled(page);
    // A goal tile in column 4 of line 6, far before the goal line.
    await pick(page, 'Goal');
    await stroke(page, [3, 5], [3, 5]);
    const shown = await settled(page);
    assert.match(shown.lint, /line 6, column 4: goal tile before the goal line/);
    for (const p of shown.verdict.phases) assert.equal(p.state, 'lint');
    const tag = await page.evaluate(() => {
      const t = document.getElementById('lint-tag');
      return { hidden: t.hidden, text: t.textContent, left: t.offsetLeft, top: t.offsetTop, s: window.tovakEditor.tileSize() };
    });
    assert.equal(tag.hidden, false);
    assert.match(tag.text, /goal tile before the goal line/);
    // Beside the cell: right of column 4, level with line 6.
    assert.ok(tag.left >= 4 * tag.s && tag.left <= 4 * tag.s + 20, JSON.stringify(tag));
    assert.ok(Math.abs(tag.top - 5.5 * tag.s) < tag.s, JSON.stringify(tag));
    // The cell outlined in red, its neighbours not.
    assert.ok(isLintRed(await gridPixel(page, 3.05, 5.5)));
    assert.ok(!isLintRed(await gridPixel(page, 2.05, 5.5)));
    assert.ok(!isLintRed(await gridPixel(page, 3.05, 4.5)));
    // The start tile filled: its own message on line 11, column 3.
    await stroke(page, [3, 5], [3, 5], 'right');
    await pick(page, 'Block');
    await stroke(page, [2, 10], [2, 10]);
    const start = await settled(page);
    assert.match(start.lint, /line 11, column 3: the start tile is not empty/);
    assert.ok(isLintRed(await gridPixel(page, 2.05, 10.5)));
    await stroke(page, [2, 10], [2, 10], 'right');
    const fixed = await settled(page);
    assert.equal(await page.$eval('#lint-tag', (t) => t.hidden), true);
    for (const p of fixed.verdict.phases) assert.equal(p.state, 'ok');
  });
});

test('a share link opens the same stage in a fresh page, the longest one too', async () => {
  const shipped = (await readFile(path.join(REPO, 'MapData', 'stage10.txt'), 'latin1'));
  const expected = shipped.split('\r\n').slice(0, 12);
  assert.equal(expected[0].length, 255);
  let link;
  await onEditor('share', async (page) => {
    await page.select('#shipped', 'stage10.txt');
    await page.waitForFunction(() => window.tovakEditor.rows()[0].length === 255, { timeout: 10000 });
    assert.deepEqual(await rowsOf(page), expected);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value, { timeout: 10000 });
    link = await page.$eval('#share-link', (e) => e.value);
  });
  assert.match(link, /\/editor\.html#s=[A-Za-z0-9_-]+$/);
  assert.ok(link.length < 2000, `a link of ${link.length} characters`);
  await onEditor('shared', async (page) => {
    await page.waitForFunction(() => window.tovakEditor.rows()[0].length === 255, { timeout: 10000 });
    assert.deepEqual(await rowsOf(page), expected);
    assert.equal(await page.evaluate(() => window.tovakEditor.bytes()), shipped);
  }, link.slice(link.indexOf('#')));
});

test('damaged files and links are refused by name, the grid and its undo kept', async () => {
  const good = NEW_STAGE;
  const cases = [
    ['lf.txt', good.join('\n') + '\n', /line 1, column 21: .*LF/],
    ['byte.txt', bytesOf(good.map((r, i) => (i === 2 ? r.slice(0, 4) + 'x' + r.slice(5) : r))), /line 3, column 5: byte 'x'/],
    ['eleven.txt', bytesOf(good.slice(0, 11)), /11 lines/],
    ['short.txt', bytesOf(good.map((r, i) => (i === 7 ? r.slice(1) : r))), /line 8: 19 columns, but line 1 has 20/],
    ['wide.txt', bytesOf(good.map((r) => r + '0'.repeat(236))), /line 1: 256 columns, more than 255/],
    ['big.txt', 'x'.repeat(70000), /big.txt: too long to be a stage file \(more than 64 KiB\)/],
  ];
  await onEditor('bad files', async (page) => {
    await pick(page, 'Clock');
    await stroke(page, [5, 3], [8, 3]);
    const before = await rowsOf(page);
    const depth = await page.evaluate(() => window.tovakEditor.undoDepth());
    const input = await page.$('#file');
    for (const [name, text, why] of cases) {
      const file = path.join(scratch, name);
      await writeFile(file, text, 'latin1');
      await input.uploadFile(file);
      await page.waitForFunction((n) => document.getElementById('message').textContent.includes(n), { timeout: 5000 }, name);
      assert.match(await message(page), why, name);
      assert.deepEqual(await rowsOf(page), before, name);
      assert.equal(await page.evaluate(() => window.tovakEditor.undoDepth()), depth, name);
    }
    // A length past what a stage file holds, or none at all.
    for (const bad of ['256', '0']) {
      await page.$eval('#length', (e) => { e.value = ''; });
      await page.type('#length', bad);
      await page.click('#set-length');
      assert.match(await message(page), /from 1 to 255/, bad);
      assert.deepEqual(await rowsOf(page), before, bad);
    }
    // A damaged link on an open page: the grid stays.
    await page.evaluate(() => { location.hash = '#s=@@@'; });
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('link'), { timeout: 5000 });
    assert.match(await message(page), /character 1 \('@'\) is not base64url/);
    assert.deepEqual(await rowsOf(page), before);
    // Undo still takes back the clock stroke, in one step.
    await page.click('#undo');
    assert.deepEqual(await rowsOf(page), good);
  });

  const pack = (text) => '#s=' + deflateRawSync(Buffer.from(text, 'latin1')).toString('base64url');
  const links = [
    ['#s=ab$c', /character 3 \('\$'\) is not base64url/],
    ['#s=' + Buffer.from('not deflated at all, just text').toString('base64url'), /does not inflate/],
    [pack(bytesOf(good.slice(0, 11))), /not hold a good stage: the file has 11 lines/],
    [pack(bytesOf(good.map((r, i) => (i === 4 ? r.slice(0, 2) + '#' + r.slice(3) : r)))), /line 5, column 3: byte '#'/],
  ];
  for (const [fragment, why] of links) {
    await onEditor('bad link', async (page) => {
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 5000 });
      assert.match(await message(page), why, fragment);
      assert.deepEqual(await rowsOf(page), good, fragment);
    }, fragment);
  }
});

test('Play it now: the game in a frame shows its HUD, a clear comes back to the grid', async () => {
  await onEditor('play', async (page) => {
    // A short flat stage: the new one cut to 13 columns, the goal line
    // a step ahead of the start.
    await page.$eval('#length', (e) => { e.value = ''; });
    await page.type('#length', '13');
    await page.click('#set-length');
    const rows = await rowsOf(page);
    assert.deepEqual(rows, NEW_STAGE.map((r) => r.slice(0, 13)));
    await page.click('#play');
    assert.equal(await page.evaluate(() => sessionStorage.getItem('tovak-editor-stage')), bytesOf(rows));
    const frame = await (await page.waitForSelector('#play-frame')).contentFrame();
    await frame.waitForFunction(() => window.Module && Module.page && Module.page.stats.firstPictureAt > 0,
      { timeout: 30000, polling: 50 });
    // The title first, as with any stage played alone; Space, tapped until
    // play shows, picks the mode.
    const hudPanel = () => frame.evaluate(async () => {
      const picture = async (name) => createImageBitmap(await (await fetch('/repo-media/' + name)).blob());
      const back = await picture('back.png');
      const up = await picture('up.png');
      const c = document.createElement('canvas');
      c.width = 800;
      c.height = 600;
      const g = c.getContext('2d');
      for (let y = 0; y < 100; y += back.height) for (let x = 0; x < 800; x += back.width) g.drawImage(back, x, y);
      g.drawImage(up, 0, 0);
      const a = document.getElementById('screen').getContext('2d').getImageData(200, 45, 100, 5).data;
      const b = g.getImageData(200, 45, 100, 5).data;
      let close = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (Math.abs(a[i] - b[i]) <= 24 && Math.abs(a[i + 1] - b[i + 1]) <= 24 && Math.abs(a[i + 2] - b[i + 2]) <= 24) close++;
      }
      return close / 500;
    });
    let panel = 0;
    const deadline = Date.now() + 30000;
    while ((panel = await hudPanel()) <= 0.95 && Date.now() < deadline) {
      await page.keyboard.press('Space');
      await sleep(300);
    }
    assert.ok(panel > 0.95, `HUD panel match ${panel}`);
    await page.keyboard.down('ArrowRight');
    await page.waitForFunction(() => document.getElementById('play-layer').hidden, { timeout: 30000, polling: 50 });
    await page.keyboard.up('ArrowRight');
    assert.equal(await page.$eval('#toast', (t) => (t.hidden ? '' : t.textContent)), 'Cleared!');
    assert.deepEqual(await rowsOf(page), rows);
  });
});
