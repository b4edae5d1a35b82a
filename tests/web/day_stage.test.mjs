// The stage of a day or a seed in the page: the prover's worker makes the
// bytes native stagecheck --generate writes, with the same machine's run;
// a ?daily= visit and D on the title show the making screen, then play
// that stage under its day's caption and keep its attempt under its
// SHA-256; a value that names no day or seed is refused in words. Uses the
// native stagecheck of a build folder (TOVAK_BUILD_DIR, default build/).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openPage, keepShot, sleep, until, keepDrawnTexts, REPO, PAGE_DIR } from './harness.mjs';

const BUILD_DIR = process.env.TOVAK_BUILD_DIR || path.join(REPO, 'build');
const STAGECHECK = path.join(BUILD_DIR, 'stagecheck');

let server, browser, folder;
const natives = new Map();

before(async () => {
  assert.ok(existsSync(STAGECHECK), `no native stagecheck at ${STAGECHECK} (set TOVAK_BUILD_DIR)`);
  assert.ok(existsSync(path.join(PAGE_DIR, 'prover-worker.js')), `no prover-worker.js in ${PAGE_DIR}`);
  folder = mkdtempSync(path.join(os.tmpdir(), 'day-stage-test-'));
  server = await serve();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// stagecheck --generate's stage file and machine's run, as latin1 strings.
function native(seed) {
  if (!natives.has(seed)) {
    const out = path.join(folder, `${seed}.txt`);
    const run = path.join(folder, `${seed}.run`);
    execFileSync(STAGECHECK, ['--data', REPO, '--generate', seed, '--out', out, '--run', run],
      { stdio: ['ignore', 'ignore', 'ignore'] });
    natives.set(seed, { stage: readFileSync(out, 'latin1'), run: readFileSync(run, 'latin1') });
  }
  return natives.get(seed);
}

const sha256 = (latin1) => createHash('sha256').update(Buffer.from(latin1, 'latin1')).digest('hex');
const todayUtc = () => new Date().toISOString().slice(0, 10);

// Making a stage takes some seconds, and many more on a loaded machine.
const MAKING_MS = 300000;


test('the worker makes the bytes and the machine\'s run of stagecheck --generate, for days and seeds', async () => {
  const page = await browser.newPage();
  try {
    await page.goto(server.url + 'prover-worker.js');
    // A leap day, the first day, a day past 2100's missing leap day, today,
    // and seeds at both ends of a player's range.
    for (const seed of ['2026-12-18', '2024-02-29', '1970-01-01', '2100-03-01', todayUtc(), '0', '31337',
      '4294967295']) {
      const made = await page.evaluate((s) => new Promise((resolve) => {
        const worker = new Worker('prover-worker.js');
        const lines = [];
        worker.onmessage = (e) => {
          if (e.data.type === 'making') lines.push(e.data.line);
          if (e.data.type === 'made') {
            worker.terminate();
            resolve({ ...e.data, lines });
          }
        };
        worker.onerror = (e) => resolve({ ok: false, why: e.message, lines });
        worker.postMessage({ type: 'make', id: 7, seed: s });
      }), seed);
      assert.ok(made.ok, `${seed}: ${made.why}`);
      const want = native(seed);
      assert.equal(made.stage.length, want.stage.length, `${seed}: the stage file's length`);
      assert.equal(sha256(made.stage), sha256(want.stage), `${seed}: the stage file's bytes`);
      assert.equal(made.run, want.run, `${seed}: the machine's run`);
      // stagecheck's own progress lines, its last proof among them.
      assert.match(made.lines[0], new RegExp(`^(seed )?${seed}: proving candidate \\d+ \\(\\d+ columns\\)`));
      assert.ok(made.lines.some((l) => /^candidate \d+ phase 200: ok, \d+ passes/.test(l)), made.lines.join('\n'));
    }
  } finally {
    await page.close();
  }
});

test('the worker refuses a text that names no day or seed, and says why', async () => {
  const page = await browser.newPage();
  try {
    await page.goto(server.url + 'prover-worker.js');
    for (const [seed, why] of [
      ['2026-02-30', "'2026-02-30': give a date YYYY-MM-DD or a seed 0 to 4294967295"],
      ['4294967296', "'4294967296': give a date YYYY-MM-DD or a seed 0 to 4294967295"],
      ['12; rm', 'seed: give a date YYYY-MM-DD or a seed 0 to 4294967295, not "12; rm"'],
      [12, 'seed: give a date YYYY-MM-DD or a seed 0 to 4294967295, not 12'],
    ]) {
      const made = await page.evaluate((s) => new Promise((resolve) => {
        const worker = new Worker('prover-worker.js');
        worker.onmessage = (e) => {
          if (e.data.type === 'made') {
            worker.terminate();
            resolve(e.data);
          }
        };
        worker.postMessage({ type: 'make', id: 1, seed: s });
      }), seed);
      assert.deepEqual({ ok: made.ok, why: made.why, stage: made.stage }, { ok: false, why, stage: '' }, String(seed));
    }
  } finally {
    await page.close();
  }
});

// The game's page from `query`: the question answered with はい, each text
// the game draws kept in window.drawn.
async function openGame(query) {
  const { page, errors } = await openPage(browser, server.url + query);
  // The game's script starts after the page's first frame, not by its load.
  await page.waitForFunction(() => window.Module && Module.page, { timeout: 20000 });
  await keepDrawnTexts(page);
  await page.waitForSelector('.dialog button', { timeout: 20000 });
  await page.keyboard.press('Enter');
  return { page, errors };
}

const drawnText = (page, re) => page.evaluate((source) => window.drawn.some((t) => new RegExp(source).test(t)),
  re.source);

// Escape, as play begins, ends the attempt (a made stage may open on a pit
// or under a turret's fire): the page keeps it as last-run.txt, whose
// header names the stage by its SHA-256.
async function attemptStage(page) {
  await page.evaluate(() => localStorage.removeItem('tovak-action/data/last-run.txt'));
  await sleep(200);
  await page.keyboard.press('Escape');
  const run = await until(() => page.evaluate(() => localStorage.getItem('tovak-action/data/last-run.txt')),
    'the attempt kept as last-run.txt', 20000);
  return /^stage: ([0-9a-f]{64})$/m.exec(run)[1];
}

test('?daily= shows the making screen, then plays that day\'s stage under its caption and SHA-256', async () => {
  const day = '2024-02-29';
  const { page, errors } = await openGame(`?daily=${day}`);
  try {
    await until(() => drawnText(page, /^日替り2024-02-29$/), 'the making screen\'s headline');
    await until(() => drawnText(page, /proving candidate \d+/), 'the making screen\'s progress line', MAKING_MS);
    await keepShot(page, 'day-stage-making');
    await until(() => page.evaluate(() => Module.stageMaker.stats.madeAt > 0), 'the stage made', MAKING_MS);
    // The title follows, as after --daily; Space plays the day's stage.
    await sleep(1500);
    await page.evaluate(() => { window.drawn = []; });
    await page.keyboard.press('Space');
    await until(() => drawnText(page, /^日替り2024-02-29$/), 'the HUD\'s caption in play');
    assert.equal(await attemptStage(page), sha256(native(day).stage));
    await sleep(1000);
    await keepShot(page, 'day-stage-play');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('?seed= plays that seed\'s stage under its caption', async () => {
  const { page, errors } = await openGame('?seed=31337');
  try {
    await until(() => page.evaluate(() => Module.stageMaker.stats.madeAt > 0), 'the stage made', MAKING_MS);
    await sleep(1500);
    await page.evaluate(() => { window.drawn = []; });
    await page.keyboard.press('Space');
    await until(() => drawnText(page, /^シード31337$/), 'the HUD\'s caption in play');
    assert.equal(await attemptStage(page), sha256(native('31337').stage));
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('D on the title plays today\'s stage, by the UTC date', async () => {
  const { page, errors } = await openGame('');
  try {
    await until(() => page.evaluate(() => Module.page.stats.firstPictureAt > 0), 'the title');
    await sleep(1000);
    await page.keyboard.press('KeyD');
    await until(() => page.evaluate(() => Module.stageMaker.stats.startedAt > 0), 'D starts the making');
    await until(() => page.evaluate(() => Module.stageMaker.stats.madeAt > 0), 'the stage made', MAKING_MS);
    await until(() => drawnText(page, new RegExp(`^日替り${todayUtc()}$`)), 'today\'s caption');
    assert.equal(await attemptStage(page), sha256(native(todayUtc()).stage));
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a query that names no day or seed is refused in words, and the game does not start', async () => {
  for (const [query, said] of [
    ['?daily=2026-02-30', '?daily=2026-02-30: is not a day of 2026-02'],
    ['?daily=2026-13-01', '?daily=2026-13-01: has no month 13'],
    ['?daily=1969-12-31', '?daily=1969-12-31: is before 1970, the first day with a stage'],
    ['?daily=18.12.2026', '?daily=18.12.2026: is not a date YYYY-MM-DD'],
    ['?daily=12345', '?daily=12345: is not a date YYYY-MM-DD'],
    ['?seed=4294967296', '?seed=4294967296: is not a seed (0 to 4294967295)'],
    ['?seed=-1', '?seed=-1: is not a seed (0 to 4294967295)'],
    ['?seed=', '?seed=: is not a seed (0 to 4294967295)'],
    ['?seed=2026-12-18', '?seed=2026-12-18: is not a seed (0 to 4294967295)'],
    ['?seed=1&daily=2026-12-18', '?daily= and ?seed=: one stage of a day or a seed at a time'],
    ['?seed=1&seed=2', '?daily= and ?seed=: one stage of a day or a seed at a time'],
  ]) {
    const { page } = await openPage(browser, server.url + query);
    try {
      await page.waitForSelector('#error:not([hidden])', { timeout: 20000 });
      assert.equal(await page.$eval('#error', (e) => e.textContent), `tovak-action: ${said}`, query);
      await sleep(300);
      assert.equal(await page.$('.dialog'), null, `${query}: no start-up question`);
    } finally {
      await page.close();
    }
  }
});

// A run names its stage only by the file's SHA-256. Chosen under the
// canvas, a run of a day's stage that this browser has made (days.txt in
// its storage) has that day's stage made again, then replays as recorded;
// a run of a stage the page cannot know is refused, naming what is missing.
test('a run of a day\'s stage chosen under the canvas replays once the day is made; an unknown stage is named', async () => {
  const day = '2024-02-29';
  const want = native(day);
  const ms = Number(/^time-ms: (\d+)$/m.exec(want.run)[1]);
  const clear = `stage 1: clear in ${Math.floor(ms / 1000)}.${String(ms % 1000).padStart(3, '0')} s, as recorded`;
  const runFile = path.join(folder, `${day}.run`);
  const { page, errors } = await openPage(browser, server.url);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  try {
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.evaluate(() => localStorage.clear());
    // Not made here: the page says which stage the run needs and how to get it.
    let navigated = page.waitForNavigation({ waitUntil: 'load' });
    await (await page.$('#run-file')).uploadFile(runFile);
    await navigated;
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.keyboard.press('Enter');
    const refusal = await until(() => lines.find((l) => l.includes('day\'s stage made here')), 'the refusal in words');
    assert.ok(refusal.includes(`SHA-256 ${sha256(want.stage).slice(0, 12)}`), refusal);
    assert.ok(refusal.includes('--daily YYYY-MM-DD'), refusal);

    // Made once in this browser: the record of days names it, and the run plays.
    await page.evaluate((line) => localStorage.setItem('tovak-action/data/days.txt', `tovak-days 1\n${line}\n`),
      `day ${day} ${sha256(want.stage)} ${ms}`);
    errors.length = 0;
    lines.length = 0;
    navigated = page.waitForNavigation({ waitUntil: 'load' });
    await (await page.$('#run-file')).uploadFile(runFile);
    await navigated;
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.keyboard.press('Enter');
    await until(() => page.evaluate(() => Module.stageMaker.stats.madeAt > 0), 'the day\'s stage made', MAKING_MS);
    await page.keyboard.down('f');  // four passes a frame
    await until(() => lines.some((l) => l.startsWith('stage 1:')), 'the replay\'s last line', 120000);
    await page.keyboard.up('f');
    assert.ok(lines.includes(clear), lines.join('\n'));
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'day-run-replay');
    throw e;
  } finally {
    await page.evaluate(() => localStorage.clear()).catch(() => {});
    await page.close();
  }
});
