// The page on a phone: nothing but fingers, sent as touches through the
// DevTools protocol (several at once), play the game; the run they leave
// replays in tovak-sim as recorded; held upright, the picture sits at the
// top and the controls below it; a key hides the controls, a touch brings
// them back; their size and opacity are kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, writeFile, readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openPage, keepShot, sleep, keepDrawnTexts, REPO } from './harness.mjs';

const SIM = process.env.TOVAK_SIM || path.join(REPO, 'build', 'tovak-sim');
const SIDEWAYS = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const UPRIGHT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

let browser;
let server;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

async function onPhone(name, viewport, body) {
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    await page.setViewport(viewport);
    await page.goto(server.url, { waitUntil: 'load' });
    await body(page, errors, await page.createCDPSession());
  } catch (e) {
    await keepShot(page, name);
    throw e;
  } finally {
    await page.close();
  }
}

// Fingers on the screen, each sent as the DevTools protocol's touch
// points: a start, moves and an end per finger, any number down at once.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.next = 1;
  }

  async down(x, y) {
    const id = this.next++;
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id }] });
    return id;
  }

  async move(id, x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id }] });
  }

  async up(id, x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x, y, id }] });
  }

  // A quick tap: the page holds it for one pass at least.
  async tap(x, y) {
    const id = await this.down(x, y);
    await this.up(id, x, y);
  }
}

// The centre of an element, or a point of the pad given as a part of its
// half side (dx 0.8: well into its right).
function centre(page, selector, dx = 0, dy = 0) {
  return page.$eval(selector, (e, dx, dy) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2 * (1 + dx), y: r.top + r.height / 2 * (1 + dy) };
  }, dx, dy);
}

const control = (page, id, dx, dy) => centre(page, `#touch [data-control=${id}]`, dx, dy);

async function tapControl(page, fingers, id) {
  const at = await control(page, id);
  await fingers.tap(at.x, at.y);
}

async function answerByTouch(page, fingers, label) {
  await page.waitForSelector('.dialog button', { timeout: 20000 });
  const at = await page.$$eval('.dialog button', (buttons, label) => {
    const b = buttons.find((e) => e.textContent === label);
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, label);
  await fingers.tap(at.x, at.y);
}

async function waitForTitle(page) {
  await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0 && Module.touch && Module.touch.shown(),
    { timeout: 20000, polling: 20 });
  const flips = await page.evaluate(() => Module.page.stats.flips);
  await page.waitForFunction((n) => Module.page.stats.flips > n, { timeout: 20000, polling: 20 }, flips + 4);
}


const drawnSince = (page, from) => page.evaluate((from) => window.drawn.slice(from), from);
const drawnCount = (page) => page.evaluate(() => window.drawn.length);

// The keys the game read at each pump from now on, as lists of codes.
function keepPumpedKeys(page) {
  return page.evaluate(() => {
    window.pumped = [];
    const pump = Module.page.pump;
    Module.page.pump = (ptr, touchPtr) => {
      const bits = pump(ptr, touchPtr);
      const down = [];
      for (let k = 0; k < 256; ++k) if (HEAP8[ptr + k]) down.push(k);
      window.pumped.push(down);
      return bits;
    };
  });
}

// Play's HUD panel (up.png over the sky at the screen's top) is on the
// back screen; run in the page.
async function hudShown() {
  if (!window.hudPicture) {
    window.hudPicture = 'loading';
    const load = async (name) => createImageBitmap(await (await fetch('/repo-media/' + name)).blob());
    const [sky, panel] = [await load('back.png'), await load('up.png')];
    const c = document.createElement('canvas');
    c.width = 800;
    c.height = 600;
    const g = c.getContext('2d');
    for (let y = 0; y < 600; y += sky.height) for (let x = 0; x < 800; x += sky.width) g.drawImage(sky, x, y);
    g.drawImage(panel, 0, 0);
    window.hudPicture = g.getImageData(200, 45, 100, 5).data;
  }
  if (window.hudPicture === 'loading') return false;
  const a = document.getElementById('screen').getContext('2d').getImageData(200, 45, 100, 5).data;
  const b = window.hudPicture;
  let close = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (Math.abs(a[i] - b[i]) <= 24 && Math.abs(a[i + 1] - b[i + 1]) <= 24 && Math.abs(a[i + 2] - b[i + 2]) <= 24) close++;
  }
  return close / (a.length / 4) > 0.95;
}

const pumps = (page) => page.evaluate(() => Module.page.stats.pumps);

async function waitPumps(page, n) {
  await page.waitForFunction((n) => Module.page.stats.pumps >= n, { timeout: 20000, polling: 4 }, n);
}

// The machine's clear of stage 1 (runs/stage1.run), its first `passes`:
// rows of passes and the inputs held (4 right, 2 left, 8 jump, 0x40 dash,
// 0x20 fire).
async function machineOpening(passes) {
  const text = await readFile(path.join(REPO, 'runs', 'stage1.run'), 'latin1');
  const rows = [];
  let total = 0;
  for (const line of text.split('inputs:')[1].trim().split('\n')) {
    const [n, bits] = line.trim().split(' ');
    if (total >= passes) break;
    rows.push({ n: Number(n), bits: parseInt(bits, 16) });
    total += Number(n);
  }
  return rows;
}

test('a phone held sideways, only fingers: the question, Easy, right held and jumps over the first pit, shots at the walkers, four controls at once, pause and resume; the run replays in tovak-sim', async () => {
  assert.ok(existsSync(SIM), `${SIM} is built by the native build first`);
  await onPhone('touch-play', SIDEWAYS, async (page, errors, cdp) => {
    const fingers = new Fingers(cdp);
    await answerByTouch(page, fingers, 'はい');
    await waitForTitle(page);
    await keepDrawnTexts(page);
    await keepPumpedKeys(page);

    // From here the game waits at its presentations for the test, and its
    // clock steps 1/60 s a presentation as a display's would: the route
    // below is the machine's clear of stage 1, exact to the pass, and on
    // this shared machine a touch event could otherwise land a pass late.
    await page.evaluate(() => {
      const flip = Module.page.flip;
      let clock = Module.page.now();
      Module.page.now = () => Math.floor(clock);
      window.gate = Module.page.stats.pumps;
      Module.page.flip = (speed) => {
        clock += 1000 / 60;
        if (Module.page.stats.pumps < window.gate) return flip(speed);
        return new Promise((resolve) => { window.release = () => { window.release = null; resolve(flip(speed)); }; });
      };
    });
    // Lets the game run n passes and waits until it stands again.
    const step = async (n) => {
      await page.waitForFunction(() => window.release, { timeout: 20000, polling: 4 });
      await page.evaluate((n) => { window.gate = Module.page.stats.pumps + n; window.release(); }, n);
      await page.waitForFunction(() => window.release, { timeout: 20000, polling: 4 });
    };

    // The title's cursor is on Easy; Space (the start button) starts it.
    await tapControl(page, fingers, 'ok');
    for (let pass = 0; !(await page.evaluate(hudShown)); ++pass) {
      assert.ok(pass < 300, 'no HUD of play after the start button');
      await step(1);
    }

    // The machine's opening, pass by pass, past the first pit and its shots
    // at the walkers: one finger on the pad, sliding between right, left and
    // its centre without lifting; one on dash; one on jump; one on fire.
    const rows = await machineOpening(200);
    const pad = {
      4: await control(page, 'pad', 0.7, 0), 2: await control(page, 'pad', -0.7, 0), 0: await control(page, 'pad'),
    };
    const buttons = { 0x40: await control(page, 'dash'), 0x08: await control(page, 'jump'), 0x20: await control(page, 'fire') };
    let padFinger = null;
    const held = {};
    for (const row of rows) {
      const direction = row.bits & 6;
      if (padFinger === null) padFinger = await fingers.down(pad[direction].x, pad[direction].y);
      else await fingers.move(padFinger, pad[direction].x, pad[direction].y);
      for (const bit of [0x40, 0x08, 0x20]) {
        const want = (row.bits & bit) !== 0;
        if (want && !held[bit]) held[bit] = await fingers.down(buttons[bit].x, buttons[bit].y);
        if (!want && held[bit]) {
          await fingers.up(held[bit], buttons[bit].x, buttons[bit].y);
          held[bit] = 0;
        }
      }
      await step(row.n);
    }
    for (const bit of [0x40, 0x08, 0x20]) if (held[bit]) await fingers.up(held[bit], buttons[bit].x, buttons[bit].y);
    await fingers.up(padFinger, pad[0].x, pad[0].y);
    await step(2);
    await page.evaluate(() => { window.gate = Infinity; window.release(); });

    // Esc gives the attempt up: it is kept as the last run.
    await tapControl(page, fingers, 'back');
    const run = await page.waitForFunction(() => {
      const text = localStorage.getItem('tovak-action/data/last-run.txt');
      return text && /^passes: [0-9]{2,}\r?$/m.test(text) ? text : null;  // not a restart at once
    },
      { timeout: 15000, polling: 100 }).then((h) => h.jsonValue());
    assert.match(run, /^difficulty: 0\r?$/m, 'played on Easy');
    const dir = await mkdtemp(path.join(os.tmpdir(), 'tovak-touch-'));
    const file = path.join(dir, 'touch.run');
    await writeFile(file, Buffer.from(run, 'latin1'));
    const replay = spawnSync(SIM, ['--replay', file, '--trace'], { cwd: REPO, encoding: 'utf8' });
    assert.equal(replay.status, 0, `tovak-sim --replay: ${replay.stdout.split('\n').slice(-3).join('\n')} ${replay.stderr}`);
    const passes = replay.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))
      .filter((p) => p.scene === 5);
    const farthest = Math.max(...passes.map((p) => p.player.x + p.cameraX));
    // The first pit is columns 28 to 30 (50 px each) of stage 1's floor.
    assert.ok(farthest > 30 * 50, `past the first pit: got to x = ${farthest}`);
    const lives = passes.map((p) => p.lives);
    assert.equal(Math.min(...lives), lives[0], 'no miss on the way');
    assert.ok(passes.some((p) => p.shots.length > 0 && p.enemies.length > 0), 'shots fired with walkers on the screen');

    // The next attempt, the game at its own pace: right, dash, jump and
    // fire at once, and the game reads all four.
    const jump = buttons[0x08], fire = buttons[0x20], dash = buttons[0x40];
    const from = await page.evaluate(() => window.pumped.length);
    const together = [await fingers.down(dash.x, dash.y), await fingers.down(pad[4].x, pad[4].y),
      await fingers.down(jump.x, jump.y), await fingers.down(fire.x, fire.y)];
    await waitPumps(page, (await pumps(page)) + 3);
    const seen = await page.evaluate((from) => window.pumped.slice(from), from);
    assert.ok(seen.some((keys) => [0xCD, 0x2E, 0xC8, 0x2D].every((k) => keys.includes(k))),
      `right, dash, jump and fire held together: ${JSON.stringify(seen)}`);
    for (const [id, at] of [[together[0], dash], [together[1], pad[4]], [together[2], jump], [together[3], fire]]) {
      await fingers.up(id, at.x, at.y);
    }

    // Pause and resume, by the pause button and then the menu's Space.
    let mark = await drawnCount(page);
    await tapControl(page, fingers, 'pause');
    await page.waitForFunction((m) => window.drawn.slice(m).includes('再開'), { timeout: 10000 }, mark);
    await sleep(300);
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'ok');
    await sleep(1000);
    const after = await drawnSince(page, await drawnCount(page) - 5);
    assert.ok(!after.includes('再開'), `the pause menu closed: ${after}`);
    assert.deepEqual(errors, []);
  });
});

// The controls a finger can reach now, by name.
const shownControls = (page) => page.$$eval('#touch [data-control]',
  (list) => list.filter((e) => e.getClientRects().length).map((e) => e.dataset.control).sort());

// Waits until the game has drawn a text that `pattern` matches since `from`; returns it.
async function waitDrawn(page, from, pattern, what) {
  try {
    const h = await page.waitForFunction((from, source) => window.drawn.slice(from).find((t) => new RegExp(source).test(t)),
      { timeout: 15000, polling: 20 }, from, pattern.source);
    return h.jsonValue();
  } catch (e) {
    throw new Error(`${what}: no text like ${pattern} drawn; the last: ${JSON.stringify(await drawnSince(page, Math.max(from, await drawnCount(page) - 12)))}`);
  }
}

test('every screen by touch: the day\'s stage from the title, the records, a run watched, paused and ended, and time attack started, each by its own button, shown only where that screen takes it', async () => {
  await onPhone('touch-records', SIDEWAYS, async (page, errors, cdp) => {
    const fingers = new Fingers(cdp);
    await answerByTouch(page, fingers, 'はい');
    await waitForTitle(page);
    await keepDrawnTexts(page);
    const usual = ['adjust', 'back', 'fast', 'ok', 'pause', 'records', 'settings'];
    // The title takes Space, O, R and D, and nothing else of the small buttons.
    await page.waitForFunction(() => !document.querySelector('#touch [data-control=pause]').getClientRects().length,
      { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await shownControls(page), ['adjust', 'dash', 'day', 'fire', 'jump', 'ok', 'pad', 'records', 'retry', 'settings']);
    checkControls(await boxes(page));

    // D: the stage of the day is being made; Esc goes back to the title.
    let mark = await drawnCount(page);
    await tapControl(page, fingers, 'day');
    await waitDrawn(page, mark, /^日替り[0-9]{4}-[0-9]{2}-[0-9]{2}$/, 'the day\'s stage after D');
    assert.ok((await shownControls(page)).includes('back'), 'Esc offered while the stage is made');
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'back');
    await waitDrawn(page, mark, /^Ver\.1\.8$/, 'the title again after Esc');

    // R: the records, with a stage's row selected: W, M and A to watch.
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'records');
    await waitDrawn(page, mark, /^記録$/, 'the records screen after R');
    await page.waitForFunction(() => document.querySelector('#touch [data-control=yours]').getClientRects().length,
      { timeout: 5000 });
    const records = ['adjust', 'assisted', 'back', 'dash', 'fire', 'jump', 'machine', 'ok', 'pad', 'retry', 'yours'];
    assert.deepEqual(await shownControls(page), records);
    checkControls(await boxes(page));

    // M: the machine's clear of stage 1 plays, pass after pass, with the
    // usual buttons for its P, F and Esc.
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'machine');
    const caption = /^ステージ1の再生：([0-9]+) \/ ([0-9]+) パス/;
    const first = await waitDrawn(page, mark, caption, 'the machine\'s run after M');
    assert.deepEqual((await shownControls(page)).filter((c) => usual.includes(c)), usual);
    await sleep(500);
    const later = await waitDrawn(page, await drawnCount(page), caption, 'the run going on');
    assert.ok(Number(later.match(caption)[1]) > Number(first.match(caption)[1]), `the run plays: ${first} then ${later}`);
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'pause');
    await waitDrawn(page, mark, /^再生を一時停止中/, 'the run paused by P');
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'pause');
    await waitDrawn(page, mark, caption, 'the run going on after P again');
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'back');
    await waitDrawn(page, mark, /^記録$/, 'the records again after Esc');
    await page.waitForFunction(() => document.querySelector('#touch [data-control=machine]').getClientRects().length,
      { timeout: 5000 });

    // W with no run of the player's own yet: the screen says so.
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'yours');
    await waitDrawn(page, mark, /^記録はまだありません$/, 'an answer to W');

    // The pad's up: the last row, a whole game's, where only A watches.
    const tapPad = async (dy) => {
      const at = await control(page, 'pad', 0, dy);
      await fingers.tap(at.x, at.y);
    };
    await tapPad(-0.7);
    await page.waitForFunction(() => !document.querySelector('#touch [data-control=yours]').getClientRects().length,
      { timeout: 5000 });
    assert.deepEqual(await shownControls(page), records.filter((c) => c !== 'yours' && c !== 'machine'));
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'assisted');
    await waitDrawn(page, mark, /の通しプレイの記録はまだありません$/, 'an answer to A on a whole game\'s row');
    await tapPad(0.7);
    await page.waitForFunction(() => document.querySelector('#touch [data-control=yours]').getClientRects().length,
      { timeout: 5000 });

    // Space on stage 1's row: time attack on it, its clock in the HUD.
    mark = await drawnCount(page);
    await tapControl(page, fingers, 'ok');
    await waitDrawn(page, mark, /^タイムアタック : /, 'time attack after Space');
    assert.deepEqual((await shownControls(page)).filter((c) => usual.includes(c)), usual);
    assert.deepEqual(errors, []);
  });
});

// A run file's inputs: rows of passes, the pad word they read and Escape.
function runInputs(text) {
  const rows = [];
  for (const line of text.split('inputs:')[1].trim().split('\n')) {
    const m = line.trim().match(/^([0-9]+) ([0-9a-f]+) ([01])$/);
    if (!m) break;
    rows.push({ n: Number(m[1]), bits: parseInt(m[2], 16), escape: Number(m[3]) });
  }
  return rows;
}

test('a player\'s own keys: with jump on Space, fire on the up arrow and restart on Q, the pad\'s up still jumps, the fire button fires, and a tap on Esc restarts the stage once, however long the finger rests; the run replays in tovak-sim', async () => {
  assert.ok(existsSync(SIM), `${SIM} is built by the native build first`);
  await onPhone('touch-bindings', SIDEWAYS, async (page, errors, cdp) => {
    await page.evaluate(() => localStorage.setItem('tovak-action/config/settings.ini',
      'version = 1\nkey.jump = Space\nkey.fire = Up\nkey.restart = Q\n'));
    await page.reload({ waitUntil: 'load' });
    const fingers = new Fingers(cdp);
    await answerByTouch(page, fingers, 'はい');
    await waitForTitle(page);
    // Every attempt the game keeps as the last run.
    await page.evaluate(() => {
      window.kept = [];
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === 'tovak-action/data/last-run.txt') window.kept.push(value);
        return set.call(this, key, value);
      };
    });
    await tapControl(page, fingers, 'ok');
    await page.waitForFunction(hudShown, { timeout: 20000, polling: 50 });

    // One control at a time, each held for a good many passes.
    const hold = async (at, ms) => {
      const id = await fingers.down(at.x, at.y);
      await sleep(ms);
      await fingers.up(id, at.x, at.y);
      await sleep(200);
    };
    await hold(await control(page, 'pad', 0, -0.7), 600);
    await hold(await control(page, 'fire'), 600);
    assert.deepEqual(await page.evaluate(() => window.kept.length), 0, 'no attempt ended yet');
    // A finger rests on Esc longer than a pass, as fingers do.
    await hold(await control(page, 'back'), 300);
    await page.waitForFunction(() => window.kept.length > 0, { timeout: 10000, polling: 20 });
    await sleep(1000);
    const kept = await page.evaluate(() => window.kept);
    assert.equal(kept.length, 1, `one restart: ${kept.map((r) => (r.match(/^passes: .*$/m) || [''])[0]).join(', ')}`);
    const passes = Number(kept[0].match(/^passes: ([0-9]+)\r?$/m)[1]);
    assert.ok(passes > 20, `the attempt played, not a restart at once: ${passes} passes`);
    // The pad's up made jump (8) and the fire button fire (0x20), each
    // alone; Esc (its own bit, 0x1000) made a restart in one pass. The
    // start button's Space (0x2000) may last into the first passes.
    const rows = runInputs(kept[0]);
    const words = new Set(rows.map((r) => r.bits & ~0x1000));
    assert.ok(words.has(0x08) && words.has(0x20), `jump and fire read: ${JSON.stringify(rows)}`);
    for (const bits of words) assert.ok([0, 0x08, 0x20, 0x2000].includes(bits), `nothing else read: ${JSON.stringify(rows)}`);
    assert.equal(rows.filter((r) => r.escape).reduce((n, r) => n + r.n, 0), 1, `Escape in one pass: ${JSON.stringify(rows)}`);

    const dir = await mkdtemp(path.join(os.tmpdir(), 'tovak-touch-'));
    const file = path.join(dir, 'bound.run');
    await writeFile(file, Buffer.from(kept[0], 'latin1'));
    const replay = spawnSync(SIM, ['--replay', file, '--trace'], { cwd: REPO, encoding: 'utf8' });
    assert.equal(replay.status, 0, `tovak-sim --replay: ${replay.stdout.split('\n').slice(-3).join('\n')} ${replay.stderr}`);
    const trace = replay.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))
      .filter((p) => p.scene === 5);
    assert.ok(trace.some((p) => p.shots.length > 0), 'the fire button shot');
    assert.deepEqual(errors, []);
  });
});

// Where each control and the picture are, in CSS pixels of the viewport.
function boxes(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    const controls = {};
    for (const e of document.querySelectorAll('#touch [data-control]')) {
      if (e.getClientRects().length) controls[e.dataset.control] = box(e);  // not a hidden one
    }
    return { picture: box(document.getElementById('display')), controls, scrollY: window.scrollY,
      viewport: { w: window.innerWidth, h: window.innerHeight } };
  });
}

const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// Every control inside the screen and none over another; none over the
// HUD's lines (the top tenth of the picture).
function checkControls(b) {
  const list = Object.entries(b.controls);
  const hud = { x: b.picture.x, y: b.picture.y, w: b.picture.w, h: b.picture.h * 0.1 };
  for (const [name, c] of list) {
    assert.ok(c.x >= 0 && c.y >= 0 && c.x + c.w <= b.viewport.w + 1 && c.y + c.h <= b.viewport.h + 1, `${name} on the screen: ${JSON.stringify(c)}`);
    assert.ok(!overlap(c, hud), `${name} clear of the HUD: ${JSON.stringify(c)}`);
    for (const [other, d] of list) if (other < name) assert.ok(!overlap(c, d), `${name} and ${other} apart`);
  }
}

test('held upright: the picture fills the width at the top, the controls below it; sideways, the picture fills the height; a key hides them, a touch brings them back; their size and opacity are kept', async () => {
  await onPhone('touch-layout', UPRIGHT, async (page, errors, cdp) => {
    const fingers = new Fingers(cdp);
    await answerByTouch(page, fingers, 'はい');
    await waitForTitle(page);
    let b = await boxes(page);
    assert.deepEqual([b.picture.x, b.picture.y, b.picture.w], [0, 0, 390], JSON.stringify(b.picture));
    for (const [name, c] of Object.entries(b.controls)) {
      assert.ok(c.y >= b.picture.y + b.picture.h, `${name} below the picture: ${JSON.stringify(c)}`);
    }
    checkControls(b);
    assert.equal(b.scrollY, 0);
    await keepShot(page, 'touch-upright');

    await page.setViewport(SIDEWAYS);
    await sleep(500);
    b = await boxes(page);
    assert.deepEqual([b.picture.y, b.picture.h], [0, 390], JSON.stringify(b.picture));
    checkControls(b);
    await keepShot(page, 'touch-sideways');

    // A key: the controls go and the page is laid out as for a keyboard.
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => !Module.touch.shown() && !document.body.classList.contains('touch'));
    assert.equal(await page.$eval('#touch', (e) => getComputedStyle(e).display), 'none');
    // A touch on the picture: back.
    await fingers.tap(422, 100);
    await page.waitForFunction(() => Module.touch.shown() && document.body.classList.contains('touch'), { timeout: 5000 });

    // The adjust button opens size and opacity; both are kept for the next visit.
    const before = (await boxes(page)).controls.jump.w;
    await tapControl(page, fingers, 'adjust');
    await page.waitForSelector('.touch-adjust input[name=size]');
    await page.$eval('.touch-adjust input[name=size]', (e) => { e.value = 50; e.dispatchEvent(new Event('input')); });
    await page.$eval('.touch-adjust input[name=opacity]', (e) => { e.value = 80; e.dispatchEvent(new Event('input')); });
    const after = (await boxes(page)).controls.jump.w;
    assert.ok(Math.abs(after / before - 0.5) < 0.05, `the buttons shrank by half: ${before} -> ${after}`);
    assert.equal(await page.$eval('#touch', (e) => e.style.opacity), '0.8');
    await page.reload({ waitUntil: 'load' });
    await answerByTouch(page, fingers, 'はい');
    await waitForTitle(page);
    assert.deepEqual(await page.evaluate(() => Module.touch.settings()), { size: 50, opacity: 80 });
    assert.equal((await boxes(page)).controls.jump.w, after);
    assert.deepEqual(errors, []);
  });
});
