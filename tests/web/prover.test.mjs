// The stage prover in the page's Web Worker gives stagecheck's own answers:
// the same lint line, the same line for each phase, in order, with the
// clear's route from the start to the goal line. Runs the built worker in
// headless Chromium and the native stagecheck of a build folder
// (TOVAK_BUILD_DIR, default build/) on the same files.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, REPO, PAGE_DIR } from './harness.mjs';

const BUILD_DIR = process.env.TOVAK_BUILD_DIR || path.join(REPO, 'build');
const STAGECHECK = path.join(BUILD_DIR, 'stagecheck');
const TILE = 50;
const START = [100, 500];

let server, browser, page, folder;

before(async () => {
  assert.ok(existsSync(STAGECHECK), `no native stagecheck at ${STAGECHECK} (set TOVAK_BUILD_DIR)`);
  assert.ok(existsSync(path.join(PAGE_DIR, 'prover-worker.js')), `no prover-worker.js in ${PAGE_DIR}`);
  folder = mkdtempSync(path.join(os.tmpdir(), 'prover-test-'));
  server = await serve();
  browser = await launch();
  page = await browser.newPage();
  // Any page of the server's origin can start the worker.
  await page.goto(server.url + 'prover-worker.js');
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// Every message of one check, up to its 'done', from a fresh worker.
function runWorker(request) {
  return page.evaluate((req) => new Promise((resolve) => {
    const worker = new Worker('prover-worker.js');
    const messages = [];
    worker.onmessage = (e) => {
      messages.push(e.data);
      if (e.data.type === 'done') {
        worker.terminate();
        resolve(messages);
      }
    };
    worker.onerror = (e) => resolve([...messages, { type: 'worker-error', message: e.message }]);
    worker.postMessage(req);
  }), request);
}

// The lines native stagecheck prints for each check, its summary left out.
function runNative(file, args) {
  let out;
  try {
    out = execFileSync(STAGECHECK, ['--data', REPO, '--jobs', '1', ...args, file], { encoding: 'latin1' });
  } catch (e) {
    out = e.stdout;  // status 1: a check failed
  }
  return out.split('\n').filter((l) => l && !/^(ok|FAIL): \d+ of \d+ checks failed/.test(l));
}

// A stage of `columns` columns: empty sky, solid ground in line 12, a goal
// tile in line 11 near the end, and `edits` as [line, column, tile], 1-based.
function stage(columns, edits = []) {
  const rows = [];
  for (let r = 1; r <= 12; ++r) rows.push((r === 12 ? '1' : '0').repeat(columns).split(''));
  rows[10][columns - 2] = '2';
  for (const [line, column, tile] of edits) rows[line - 1][column - 1] = tile;
  return rows.map((r) => r.join('') + '\r\n').join('');
}

function writeStage(name, bytes) {
  const file = path.join(folder, name);
  writeFileSync(file, Buffer.from(bytes, 'latin1'));
  return file;
}

// The messages in protocol order: lint, then for each phase its progress and
// its result, then done; each carries the check's id.
function assertOrder(messages, id, phases) {
  assert.ok(messages.every((m) => m.id === id), JSON.stringify(messages.find((m) => m.id !== id)));
  assert.equal(messages[0].type, 'lint');
  assert.equal(messages.at(-1).type, 'done');
  const results = messages.filter((m) => m.type === 'phase');
  assert.deepEqual(results.map((m) => m.phase), phases);
  return results;
}

test('a lint failure is named with its place, as stagecheck prints it', async () => {
  const bytes = stage(24, [[5, 7, 'x']]);
  const [line] = runNative(writeStage('bad.txt', bytes), ['--phases', '1']);
  const messages = await runWorker({ type: 'check', id: 7, name: 'bad.txt', stage: bytes, phases: [0], budget: 1000 });
  const [result] = assertOrder(messages, 7, [0]);
  const lint = messages[0];
  assert.equal(lint.ok, false);
  assert.equal(lint.text, line);
  assert.equal(`bad.txt: FAIL ${lint.message}`, line);
  assert.match(lint.message, /not a tile/);
  assert.deepEqual([lint.line, lint.column], [5, 7]);
  assert.equal(result.ok, false);
  assert.equal(result.reason, 'lint');
  assert.equal(messages.filter((m) => m.type === 'progress').length, 0);
});

test('an open stage is proven at each phase with the same lines and a route from the start to the goal line', async () => {
  // A block to jump and a pit to clear.
  const columns = 26;
  const bytes = stage(columns, [[11, 8, '1'], [12, 12, '0'], [12, 13, '0']]);
  const lines = runNative(writeStage('open.txt', bytes), ['--phases', '3', '--budget', '50000']);
  const messages = await runWorker({ type: 'check', id: 3, name: 'open.txt', stage: bytes, phases: [0, 100, 200], budget: 50000 });
  const results = assertOrder(messages, 3, [0, 100, 200]);
  assert.equal(messages[0].ok, true);
  assert.deepEqual(results.map((m) => m.text), lines);
  const goal = (columns - 10.5) * TILE;
  for (const r of results) {
    assert.equal(r.ok, true, r.text);
    // Each phase's progress comes before its result.
    const at = messages.indexOf(r);
    const progress = messages.slice(1, at).filter((m) => m.type === 'progress' && m.phase === r.phase);
    assert.ok(progress.length >= 1, `no progress for phase ${r.phase}`);
    assert.ok(progress.every((m) => m.budget === 50000 && m.explored <= 50000));
    // One point per play pass; the clear is the first pass over the line.
    assert.equal(r.route.length, r.passes);
    assert.equal(r.text, `open.txt phase ${r.phase}: ok, ${r.passes} passes (${(r.passes / 30).toFixed(1)} s)`);
    assert.deepEqual(r.route[0], START);
    assert.ok(r.route.at(-1)[0] >= goal, `route ends at x ${r.route.at(-1)[0]}, goal line ${goal}`);
    assert.ok(r.route.slice(0, -1).every(([x]) => x < goal));
  }
});

test('a sealed stage and a search out of budget are FAILs, for the reasons stagecheck gives', async () => {
  // A wall too high to climb is refused before any state is searched; a pit
  // too wide is searched, and a small budget runs out first.
  const wall = stage(30, [7, 8, 9, 10, 11].map((line) => [line, 5, '1']));
  const pit = stage(30, [5, 6, 7, 8, 9, 10, 11, 12, 13, 14].map((column) => [12, column, '0']));
  for (const [name, bytes, budget, reason, said] of [
    ['sealed.txt', wall, 200000, 'blocked', /every route is blocked: the wall in column 5 is too high to climb/],
    ['pit.txt', pit, 3000, 'budget', /budget of 3000 states spent/]]) {
    const [line] = runNative(writeStage(name, bytes), ['--phases', '1', '--budget', String(budget)]);
    assert.match(line, said);
    const messages = await runWorker({ type: 'check', id: 9, name, stage: bytes, phases: [0], budget });
    const [result] = assertOrder(messages, 9, [0]);
    assert.equal(result.text, line);
    assert.equal(result.ok, false);
    assert.equal(result.reason, reason);
    assert.equal(line, `${name} phase 0: FAIL ${result.why} (furthest x ${result.furthest.x.toFixed(0)})`);
    assert.equal(result.furthest.y, START[1]);
    if (reason === 'blocked') {
      // Nothing was searched: the farthest point is the start.
      assert.equal(result.explored, 0);
      assert.equal(result.furthest.x, START[0]);
    } else {
      // At the pit's edge (200 px) at most, standing on its last column.
      assert.ok(result.furthest.x < 5 * TILE && result.furthest.x >= START[0], `furthest x ${result.furthest.x}`);
    }
  }
});

test('a shipped stage gets the same line as stagecheck gives it', async () => {
  const name = 'stage1.txt';
  const file = path.join(REPO, 'MapData', name);
  const [line] = runNative(file, ['--phases', '1']);
  const bytes = readFileSync(file).toString('latin1');
  const messages = await runWorker({ type: 'check', id: 1, name, stage: bytes, phases: [0] });
  const [result] = assertOrder(messages, 1, [0]);
  assert.equal(result.text, line);
  assert.equal(result.ok, true, line);
  assert.deepEqual(result.route[0], START);
});

test('a check the worker cannot run is answered with an error, then done', async () => {
  const bytes = stage(24);
  const messages = await runWorker({ type: 'check', id: 4, name: 'x.txt', stage: bytes, phases: [300] });
  assert.deepEqual(messages.map((m) => m.type), ['phase', 'done']);
  assert.equal(messages[0].reason, 'error');
  assert.match(messages[0].why, /phases/);
});
