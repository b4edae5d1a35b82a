// The game's page in headless Chromium: start-up questions, the title,
// play, pacing, a hidden tab, full screen and the picture's scaling, the
// mouse, and the one-line error of a damaged file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPage, keepShot, sleep, until } from './harness.mjs';

let browser;
let server;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// Runs `body(page, errors)` on a fresh page; a failure keeps a screenshot.
async function onPage(name, body, url = server.url) {
  const { page, errors } = await openPage(browser, url);
  try {
    await body(page, errors);
  } catch (e) {
    await keepShot(page, name);
    throw e;
  } finally {
    await page.close();
  }
}

async function answer(page, label) {
  await page.waitForSelector('.dialog button', { timeout: 20000 });
  const buttons = await page.$$('.dialog button');
  for (const b of buttons) {
    if ((await b.evaluate((e) => e.textContent)) === label) return b.click();
  }
  throw new Error(`no button ${label}`);
}

async function dialogText(page) {
  await page.waitForSelector('.dialog', { timeout: 20000 });
  return page.$eval('.dialog', (d) => ({
    caption: d.querySelector('.caption').textContent,
    text: d.querySelector('p').textContent,
    buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
  }));
}

// Waits until the game has presented `count` more frames.
async function waitFlips(page, count) {
  const start = await page.evaluate(() => Module.page.stats.flips);
  await page.waitForFunction((n) => Module.page.stats.flips >= n, { timeout: 20000, polling: 20 }, start + count);
}

async function waitForTitle(page) {
  await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000, polling: 20 });
  await waitFlips(page, 4);
}

// Compares rectangles of the canvas with pictures of media/ drawn at (0, 0)
// in turn (a name or a list, the backdrop first; a name starting with '*'
// is tiled over the whole screen, as the sky tiles are at the stage's start):
// for each, the share of pixels within `tolerance` on every channel, and
// the pure white pixels (text) in canvas and picture.
function compare(page, picture, rects, tolerance = 24) {
  return page.evaluate(async (pictures, rects, tolerance) => {
    const bitmaps = [];
    for (const p of pictures) {
      const bitmap = await createImageBitmap(await (await fetch('/repo-media/' + p.replace('*', ''))).blob());
      bitmaps.push({ bitmap, tiled: p.startsWith('*') });
    }
    const ref = document.createElement('canvas');
    ref.width = 800;
    ref.height = 600;
    const r = ref.getContext('2d');
    r.fillStyle = '#000';
    r.fillRect(0, 0, 800, 600);
    for (const { bitmap, tiled } of bitmaps) {
      for (let y = 0; y < (tiled ? 600 : 1); y += bitmap.height) {
        for (let x = 0; x < (tiled ? 800 : 1); x += bitmap.width) r.drawImage(bitmap, x, y);
      }
    }
    const game = document.getElementById('screen').getContext('2d');
    return rects.map(([x, y, w, h]) => {
      const a = game.getImageData(x, y, w, h).data;
      const b = r.getImageData(x, y, w, h).data;
      let close = 0, whiteGame = 0, whitePicture = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (Math.abs(a[i] - b[i]) <= tolerance && Math.abs(a[i + 1] - b[i + 1]) <= tolerance &&
            Math.abs(a[i + 2] - b[i + 2]) <= tolerance) close++;
        if (a[i] === 255 && a[i + 1] === 255 && a[i + 2] === 255) whiteGame++;
        if (b[i] === 255 && b[i + 1] === 255 && b[i + 2] === 255) whitePicture++;
      }
      return { close: close / (w * h), whiteGame, whitePicture };
    });
  }, [].concat(picture), rects, tolerance);
}

// The canvas's pixels in a band, to compare two moments of play.
function band(page, y, h) {
  return page.evaluate((y, h) => Array.from(
    document.getElementById('screen').getContext('2d').getImageData(0, y, 800, h).data), y, h);
}

function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 30) changed++;
  }
  return changed / (a.length / 4);
}

async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}


// Taps `key` (a tap is seen whatever the game's pace) until `check` holds.
async function pressUntil(page, key, check, what, ms = 30000) {
  const deadline = Date.now() + ms;
  for (;;) {
    await page.keyboard.press(key);
    for (let i = 0; i < 5; ++i) {
      if (await check()) return;
      await sleep(100);
    }
    if (Date.now() > deadline) throw new Error(`${key} tapped for ${ms / 1000} s: ${what}`);
  }
}

// Play's HUD panel over the sky, in a page or in a frame of one.
async function hudShown(where) {
  const [panel] = await compare(where, ['*back.png', 'up.png'], [[200, 45, 100, 5]]);
  return panel.close > 0.95;
}

async function titleShown(where) {
  const [moon] = await compare(where, 'title1.png', [[600, 0, 200, 290]]);
  return moon.close > 0.98;
}

// From now on the page keeps each text the game draws: window.drawn.
function keepDrawnTexts(where) {
  return where.evaluate(() => {
    window.drawn = [];
    const draw = Module.page.drawText;
    Module.page.drawText = (x, y, text, ...rest) => {
      window.drawn.push({ x, y, text });
      if (window.drawn.length > 20000) window.drawn.splice(0, 10000);
      return draw(x, y, text, ...rest);
    };
  });
}

test('はい by a click: no console error, the title drawn over title1.png with its texts', async () => {
  await onPage('title', async (page, errors) => {
    assert.deepEqual(await dialogText(page),
      { caption: '起動オプション', text: 'ウィンドウモードで起動しますか？', buttons: ['はい', 'いいえ'] });
    await answer(page, 'はい');
    await waitForTitle(page);
    assert.equal(await page.$('.dialog'), null, 'はい shows no second question');
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    // Moon and turret, the title's logo, the brick floor: no text over them.
    const [right, left, floor, menu] = await compare(page, 'title1.png',
      [[600, 0, 200, 290], [0, 65, 240, 215], [0, 550, 800, 50], [300, 300, 180, 22]]);
    for (const region of [right, left, floor]) assert.ok(region.close > 0.98, JSON.stringify(region));
    // "Easy mode（簡単）" in the default font, solid white.
    assert.ok(menu.whiteGame - menu.whitePicture > 150, JSON.stringify(menu));
    assert.equal(await page.evaluate(() => document.title), 'Tovakの横スクロールアクション　Tovak Action');
    // Alt+Enter toggles full screen, as in the native game.
    const altEnter = async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await sleep(500);
      return page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    };
    assert.equal(await altEnter(), 'stage');
    assert.equal(await altEnter(), null);
    assert.deepEqual(errors, []);
  });
});

test('play: Space starts it with the HUD, → scrolls the view, Escape restarts the stage', async () => {
  await onPage('play', async (page, errors) => {
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.keyboard.press('Enter');  // はい
    await waitForTitle(page);
    await hold(page, 'Space', 100);
    await sleep(1000);
    // The HUD panel of up.png over the sky, "Time : 200" solid white on it.
    const [panel, timeText] = await compare(page, ['*back.png', 'up.png'], [[200, 45, 100, 5], [20, 7, 110, 20]]);
    assert.ok(panel.close > 0.95, JSON.stringify(panel));
    assert.ok(timeText.whiteGame - timeText.whitePicture > 80, JSON.stringify(timeText));
    const start = await band(page, 100, 500);
    await hold(page, 'ArrowRight', 2500);
    await waitFlips(page, 2);
    const moved = await band(page, 100, 500);
    assert.ok(changedShare(start, moved) > 0.05, `the view scrolled: ${changedShare(start, moved)}`);
    await hold(page, 'Escape', 100);
    await sleep(1000);
    const again = await band(page, 100, 500);
    assert.ok(changedShare(start, again) < 0.01, `back at the start: ${changedShare(start, again)}`);
    assert.deepEqual(errors, []);
  });
});

// A WAV of media/: its rate and its first channel's samples (16-bit, as
// -1 to 1), from its format and data chunks.
async function readWav(name) {
  const { readFile } = await import('node:fs/promises');
  const { REPO } = await import('./harness.mjs');
  const b = await readFile(`${REPO}/media/${name}`);
  let rate = 0, blockAlign = 0;
  for (let at = 12; at + 8 <= b.length;) {
    const length = b.readUInt32LE(at + 4);
    const id = b.toString('latin1', at, at + 4);
    if (id === 'fmt ') { rate = b.readUInt32LE(at + 12); blockAlign = b.readUInt16LE(at + 20); }
    if (id === 'data') {
      const samples = new Float32Array(length / blockAlign);
      for (let i = 0; i < samples.length; ++i) samples[i] = b.readInt16LE(at + 8 + i * blockAlign) / 32768;
      return { rate, samples };
    }
    at += 8 + length + (length & 1);
  }
  throw new Error(`${name}: no data chunk`);
}

// Seconds of sound in a WAV of media/.
async function wavSeconds(name) {
  const { rate, samples } = await readWav(name);
  return samples.length / rate;
}

// Every buffer source the page starts: its buffer, whether it loops and
// whether it still sounds (set up before the page loads).
function recordVoices(page) {
  return page.evaluateOnNewDocument(() => {
    window.voices = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      const voice = { buffer: this.buffer, seconds: this.buffer.duration, loop: this.loop, playing: true };
      window.voices.push(voice);
      this.addEventListener('ended', () => { voice.playing = false; });
      return start.apply(this, args);
    };
  });
}

test('sounds: the title call loops on the title, Space stops it and loops the music', async () => {
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    // Every buffer source the page starts, and whether it still sounds.
    await page.evaluateOnNewDocument(() => {
      window.voices = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        const voice = { seconds: this.buffer.duration, loop: this.loop, playing: true };
        window.voices.push(voice);
        this.addEventListener('ended', () => { voice.playing = false; });
        return start.apply(this, args);
      };
    });
    const playing = () => page.evaluate(() => window.voices.filter((v) => v.playing)
      .map((v) => ({ seconds: Math.round(v.seconds * 10) / 10, loop: v.loop })));
    const round = (x) => Math.round(x * 10) / 10;
    const titleCall = round(await wavSeconds('titlecall1.wav'));
    const music = round(await wavSeconds('music01.wav'));
    await page.goto(server.url, { waitUntil: 'load' });
    await answer(page, 'はい');
    await waitForTitle(page);
    await page.waitForFunction(() => window.voices.length > 0, { timeout: 10000 });
    assert.deepEqual(await playing(), [{ seconds: titleCall, loop: true }]);
    await hold(page, 'Space', 100);
    await sleep(500);
    assert.deepEqual(await playing(), [{ seconds: music, loop: true }]);
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'sounds');
    throw e;
  } finally {
    await page.close();
  }
});

test('sounds come after the title: none packed, none fetched before the first title frame, and one that arrives late starts then', async () => {
  const { readFile } = await import('node:fs/promises');
  const { PAGE_DIR } = await import('./harness.mjs');
  const js = await readFile(`${PAGE_DIR}/index.js`, 'utf8');
  for (const name of ['/media/title1.png', '/MapData/stage1.txt', '/runs/stage1.run']) packedRange(js, name);
  assert.deepEqual(js.match(/"filename":"[^"]*\.wav"/g), null, 'WAVs packed with what the title needs');
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    await recordVoices(page);
    // The title call's MP3 is held back until the test lets it go.
    let held = null;
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (r.url().endsWith('/media/titlecall1.mp3')) held = r;
      else r.continue();
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await answer(page, 'はい');
    await waitForTitle(page);
    // Every other sound arrives; the title call, asked for, waits for its own.
    await page.waitForFunction(() => Module.page.stats.soundsReady === Object.keys(Module.soundFiles).length - 1,
      { timeout: 20000, polling: 50 });
    assert.ok(held, 'the title call was asked for');
    assert.deepEqual(await page.evaluate(() => window.voices.length), 0);
    const early = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.name.endsWith('.mp3') && e.startTime < Module.page.stats.firstPictureAt).map((e) => e.name));
    assert.deepEqual(early, [], 'sounds fetched before the first title frame');
    await held.continue();
    await page.waitForFunction(() => window.voices.length > 0, { timeout: 10000 });
    const seconds = Math.round(await wavSeconds('titlecall1.wav') * 10) / 10;
    assert.deepEqual(await page.evaluate(() => window.voices.map((v) => ({
      seconds: Math.round(v.seconds * 10) / 10, loop: v.loop, playing: v.playing }))),
    [{ seconds, loop: true, playing: true }]);
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'sounds late');
    throw e;
  } finally {
    await page.close();
  }
});

test('the music loops without a gap or a click: the page\'s decoded MP3 lines up with the WAV at both ends and across the seam', async () => {
  const { samples: wav } = await readWav('music01.wav');
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    await recordVoices(page);
    await page.goto(server.url, { waitUntil: 'load' });
    await answer(page, 'はい');
    await waitForTitle(page);
    await hold(page, 'Space', 100);
    await page.waitForFunction((n) => window.voices.some((v) => v.loop && Math.abs(v.buffer.length - n) < 50000),
      { timeout: 20000 }, wav.length);
    // The music as the page plays it, against the WAV: windows of 2048 samples
    // 1500 in from each end, searched over 1500 samples either way for the lag
    // at which they match best; and the 64 samples each side of the loop's seam.
    const WINDOW = 2048, INSET = 1500, SEAM = 64;
    const n = wav.length;
    const head = Array.from(wav.subarray(INSET, INSET + WINDOW));
    const tail = Array.from(wav.subarray(n - INSET - WINDOW, n - INSET));
    const seam = Array.from(wav.subarray(n - SEAM)).concat(Array.from(wav.subarray(0, SEAM)));
    const r = await page.evaluate((head, tail, seam, n, WINDOW, INSET, SEAM) => {
      const b = window.voices.find((v) => v.loop && Math.abs(v.buffer.length - n) < 50000).buffer.getChannelData(0);
      const bestLag = (ref, at) => {
        let best = 0, bestError = Infinity;
        for (let lag = -INSET; lag <= INSET; ++lag) {
          let e = 0;
          for (let i = 0; i < WINDOW; ++i) e += (b[at + lag + i] - ref[i]) ** 2;
          if (e < bestError) { bestError = e; best = lag; }
        }
        return best;
      };
      const heard = Array.from(b.subarray(b.length - SEAM)).concat(Array.from(b.subarray(0, SEAM)));
      let error = 0, signal = 0;
      for (let i = 0; i < heard.length; ++i) {
        error += (heard[i] - seam[i]) ** 2;
        signal += seam[i] ** 2;
      }
      return { length: b.length, headLag: bestLag(head, INSET), tailLag: bestLag(tail, b.length - INSET - WINDOW),
        jump: Math.abs(b[0] - b[b.length - 1]), seamError: Math.sqrt(error / signal) };
    }, head, tail, seam, n, WINDOW, INSET, SEAM);
    // The largest step from one sample to the next in the WAV around its own
    // seam: the loop's jump may be no bigger.
    let step = 0;
    for (let i = 1; i < seam.length; ++i) step = Math.max(step, Math.abs(seam[i] - seam[i - 1]));
    assert.ok(Math.abs(r.length - n) <= 2, `${r.length} samples looped, the WAV has ${n}`);
    assert.ok(Math.abs(r.headLag) <= 1 && Math.abs(r.tailLag) <= 1, `off by ${r.headLag} at the start, ${r.tailLag} at the end`);
    assert.ok(r.jump <= step, `a jump of ${r.jump} across the seam, the WAV's steps there reach ${step}`);
    // Coding noise stays well under the signal (under a third of it, some
    // -10 dB); a gap or a shifted loop gives as much error as signal.
    assert.ok(r.seamError < 1 / 3, `the seam as heard is ${r.seamError} of the WAV's own off`);
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'music seam');
    throw e;
  } finally {
    await page.close();
  }
});

test('the game\'s code: index.wasm.gz inflated by the page, also when the server sends it gzip-encoded; index.wasm where there is no DecompressionStream', async (t) => {
  const cases = [
    { name: 'gzipped', wants: '/index.wasm.gz' },
    { name: 'gzip-encoded by the server', wants: '/index.wasm.gz',
      headers: (name) => (name === '/index.wasm.gz' ? { 'Content-Encoding': 'gzip' } : {}) },
    { name: 'no DecompressionStream', wants: '/index.wasm', before: () => { delete window.DecompressionStream; } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const served = await serve({ headers: c.headers });
      const { page, errors } = await openPage(browser, 'about:blank');
      try {
        if (c.before) await page.evaluateOnNewDocument(c.before);
        await page.goto(served.url, { waitUntil: 'load' });
        await answer(page, 'はい');
        await waitForTitle(page);
        const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
          .map((e) => new URL(e.name).pathname).filter((name) => name.startsWith('/index.wasm')));
        assert.deepEqual(fetched, [c.wants]);
        assert.deepEqual(errors, []);
      } catch (e) {
        await keepShot(page, `code ${c.name}`);
        throw e;
      } finally {
        await page.close();
        await served.close();
      }
    });
  }
});

// A window of `ms` that kept 30 passes a second. A busy machine starves
// some windows, and the game then catches up a few passes in the next, so a
// few windows are tried; a pace that is wrong misses in every one.
async function steadyPace(page, ms, where) {
  const read = () => page.evaluate(() => ({ pumps: Module.page.stats.pumps, flips: Module.page.stats.flips, at: performance.now() }));
  const seen = [];
  for (let tries = 0; tries < 6; tries++) {
    const a = await read();
    await sleep(ms);
    const b = await read();
    const passes = (b.pumps - a.pumps) / ((b.at - a.at) / 1000);
    seen.push(passes.toFixed(2));
    if (Math.abs(passes - 30) <= 0.5) return { a, b };
  }
  assert.fail(`no window of ${ms} ms kept 30 passes/s${where}: ${seen.join(', ')}`);
}

test('10 s of play keep 30 passes per second', async () => {
  await onPage('pace', async (page, errors) => {
    await answer(page, 'はい');
    await waitForTitle(page);
    await hold(page, 'Space', 100);
    await sleep(1000);
    const { a, b } = await steadyPace(page, 10000, '');
    // Two presentations a pass.
    assert.ok(Math.abs((b.flips - a.flips) / (b.pumps - a.pumps) - 2) < 0.01);
    assert.deepEqual(errors, []);
  });
});

test('the same pace on 50, 120 and 144 Hz displays', async (t) => {
  for (const hz of [50, 120, 144]) {
    await t.test(`${hz} Hz`, async () => {
      const { page, errors } = await openPage(browser, 'about:blank');
      try {
        // Display frames on a grid of 1/hz s, as such a display gives them.
        await page.evaluateOnNewDocument((hz) => {
          const period = 1000 / hz;
          window.requestAnimationFrame = (callback) => {
            const now = performance.now();
            const next = (Math.floor(now / period) + 1) * period;
            return setTimeout(() => callback(performance.now()), next - now);
          };
        }, hz);
        await page.goto(server.url, { waitUntil: 'load' });
        await answer(page, 'はい');
        await waitForTitle(page);
        await hold(page, 'Space', 100);
        await sleep(1000);
        await steadyPace(page, 5000, ` at ${hz} Hz`);
        assert.deepEqual(errors, []);
      } catch (e) {
        await keepShot(page, `pace ${hz}`);
        throw e;
      } finally {
        await page.close();
      }
    });
  }
});

// The back screen's pixels in a rectangle.
function pixels(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => Array.from(
    document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data), x, y, w, h);
}

// The share of pixels of `dim` that are `percent` of `bright` on every
// channel, give or take the rounding.
function dimmedShare(bright, dim, percent) {
  let close = 0;
  for (let i = 0; i < bright.length; i += 4) {
    let ok = true;
    for (let c = 0; c < 3; ++c) ok = ok && Math.abs(dim[i + c] - bright[i + c] * percent / 100) <= 1.5;
    if (ok) close++;
  }
  return close / (bright.length / 4);
}

test('a hidden tab pauses the game: back, the pause menu shows over the dimmed last frame; resumed, play keeps its pace', async () => {
  await onPage('hidden', async (page, errors) => {
    await answer(page, 'はい');
    await waitForTitle(page);
    await hold(page, 'Space', 100);
    await sleep(1000);
    const pumps = () => page.evaluate(() => ({ hidden: document.hidden, pumps: Module.page.stats.pumps, at: performance.now() }));
    // Left of where the menu's panel goes: the stage's first blocks and sky,
    // which stand still while the player does.
    const still = [0, 70, 200, 330];
    const played = await pixels(page, ...still);
    const other = await browser.newPage();
    try {
      await other.bringToFront();
      await sleep(300);
      const a = await pumps();
      await sleep(2000);
      const b = await pumps();
      assert.ok(a.hidden && b.hidden);
      assert.ok(b.pumps - a.pumps <= 2, `${b.pumps - a.pumps} passes while hidden`);
    } finally {
      await other.close();
    }
    await page.bringToFront();
    // The page asked once, and the game took it: its pause menu is up.
    await page.waitForFunction(() => Module.page.stats.pausesTaken === 1, { timeout: 5000, polling: 20 });
    assert.equal(await page.evaluate(() => Module.page.stats.pauseRequests), 1);
    await waitFlips(page, 2);
    const share = dimmedShare(played, await pixels(page, ...still), 40);
    assert.ok(share > 0.98, `${share} of the still part at 40 %`);
    await hold(page, 'Escape', 100);  // the menu's way back to play
    await sleep(300);
    const c = await pumps();
    await sleep(1000);
    const d = await pumps();
    const rate = (d.pumps - c.pumps) / ((d.at - c.at) / 1000);
    // Neither stuck nor catching up on the time it was hidden (60 a second
    // and more); a loaded machine may drop a few frames of the 30.
    assert.ok(rate > 12 && rate < 40, `${rate.toFixed(1)} passes/s after coming back`);
    assert.ok(dimmedShare(played, await pixels(page, ...still), 100) > 0.98, 'play shows again at full brightness');
    assert.equal(await page.evaluate(() => Module.page.stats.pausesTaken), 1, 'asked once, paused once');
    assert.deepEqual(errors, []);
  });
});

test('the kept picture comes back unchanged at 100 % and at 40 % of each channel; a ghost blends at 50 %', async () => {
  await onPage('kept', async (page, errors) => {
    await answer(page, 'はい');
    await waitForTitle(page);
    // In one go, so that the game draws nothing between.
    const r = await page.evaluate(() => {
      const g = document.getElementById('screen').getContext('2d');
      const read = () => Array.from(g.getImageData(0, 0, 800, 600).data);
      const shown = read();
      Module.page.keepPicture();
      Module.page.clear();
      Module.page.drawKept(40);
      const dim = read();
      Module.page.clear();
      Module.page.drawKept(100);
      return { shown, dim, again: read() };
    });
    assert.deepEqual(r.again, r.shown, 'at 100 %, every pixel as it was');
    const share = dimmedShare(r.shown, r.dim, 40);
    assert.ok(share > 0.999, `${share} of the pixels at 40 %`);

    // On the same page, a ghost: the first cell of picture 0 (the player's
    // strip) at 50 % lies halfway between the background and the cell drawn
    // in full, its clear pixels untouched; the next draw is at full strength.
    const cell = await page.evaluate(() => {
      const g = document.getElementById('screen').getContext('2d');
      const read = () => Array.from(g.getImageData(0, 0, 50, 50).data);
      const background = () => Module.page.fillBox(0, 0, 50, 50, 0x204060, 1);
      const inFull = () => Module.page.drawCell(0, 0, 0, 50, 50, 0, 0, 0, 0, 1, 0, 1, 0);
      background();
      const before = read();
      inFull();
      const full = read();
      background();
      Module.page.drawCellTranslucent(0, 0, 0, 50, 50, 0, 0, 50);
      const half = read();
      background();
      inFull();
      return { before, full, half, again: read() };
    });
    assert.deepEqual(cell.again, cell.full, 'drawn in full after the ghost');
    let clear = 0, blended = 0, wrong = 0;
    for (let i = 0; i < cell.half.length; i += 4) {
      if (cell.full[i] === cell.before[i] && cell.full[i + 1] === cell.before[i + 1] &&
          cell.full[i + 2] === cell.before[i + 2]) clear++;
      else blended++;
      for (let c = i; c < i + 3; c++) {
        if (Math.abs(cell.half[c] - (cell.before[c] + cell.full[c]) / 2) > 2) wrong++;
      }
    }
    assert.ok(clear > 0 && blended > 0, `${clear} clear and ${blended} drawn pixels in the cell`);
    assert.equal(wrong, 0, 'channels off halfway at 50 %');
    assert.deepEqual(errors, []);
  });
});

// The picture's place on the page, its display canvas and its pointer.
function displayState(page) {
  return page.evaluate(() => {
    const d = document.getElementById('display');
    const r = d.getBoundingClientRect();
    return { full: document.fullscreenElement && document.fullscreenElement.id, x: r.left, y: r.top, w: r.width,
      h: r.height, canvas: `${d.width}x${d.height}`, rendering: getComputedStyle(d).imageRendering,
      cursor: getComputedStyle(d).cursor };
  });
}

// Whole pixels up: each back-screen pixel sampled fills its own block of
// step x step pixels of the display canvas. The number of samples that do not.
function displayMismatches(page, step) {
  return page.evaluate((step) => {
    const back = document.getElementById('screen').getContext('2d');
    const shown = document.getElementById('display').getContext('2d');
    let wrong = 0;
    for (let y = 3; y < 600; y += 20) {
      for (let x = 7; x < 800; x += 20) {
        const a = back.getImageData(x, y, 1, 1).data;
        const b = shown.getImageData(x * step, y * step, step, step).data;
        for (let i = 0; i < b.length; ++i) {
          if (b[i] !== a[i % 4]) {
            wrong++;
            break;
          }
        }
      }
    }
    return wrong;
  }, step);
}

test('いいえ, then the notice, then the game in full screen filling the screen, or at whole pixels when asked', async () => {
  await onPage('fullscreen', async (page, errors) => {
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.keyboard.press('Escape');  // いいえ
    assert.deepEqual(await dialogText(page), { caption: '終了方法', text: 'Alt + F4で終了できます。', buttons: ['OK'] });
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'not before the notice is answered');
    await answer(page, 'OK');
    await waitForTitle(page);
    // On the 1700 x 1300 screen the picture takes the whole width, 1700 x
    // 1275, centred with bars of 12 and 13 px: three whole copies (2400 x
    // 1800, the first at least as large), scaled smoothly down. No pointer
    // over it, but while a menu wants one.
    assert.deepEqual(await displayState(page), { full: 'stage', x: 0, y: 12, w: 1700, h: 1275, canvas: '2400x1800',
      rendering: 'auto', cursor: 'none' });
    assert.equal(await displayMismatches(page, 3), 0);
    await page.evaluate(() => Module.page.showCursor(1));
    assert.equal((await displayState(page)).cursor, 'auto');
    await page.evaluate(() => Module.page.showCursor(0));
    assert.equal((await displayState(page)).cursor, 'none');
    // Whole pixels only: two whole copies each way, 1600 x 1200 with 50 px bars.
    await page.evaluate(() => Module.page.setScaling(1));
    assert.deepEqual(await displayState(page), { full: 'stage', x: 50, y: 50, w: 1600, h: 1200, canvas: '800x600',
      rendering: 'pixelated', cursor: 'none' });
    assert.equal(await displayMismatches(page, 1), 0);
    assert.deepEqual(errors, []);
  });
});

test('a 1920 x 1080 screen: full screen fills its height at x = 240, a window that size all the line under it leaves; the mouse in picture pixels', async () => {
  const wide = await launch({ screen: '1920x1080' });
  const { page, errors } = await openPage(wide, server.url);
  try {
    await page.waitForSelector('.dialog button', { timeout: 20000 });
    await page.keyboard.press('Escape');  // いいえ
    await answer(page, 'OK');
    await waitForTitle(page);
    assert.deepEqual(await displayState(page), { full: 'stage', x: 240, y: 0, w: 1440, h: 1080, canvas: '1600x1200',
      rendering: 'auto', cursor: 'none' });
    assert.equal(await displayMismatches(page, 2), 0);

    // Left by the page's own toggle, so the clicks below do not go back to
    // full screen halfway through the mouse's checks.
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
    await page.setViewport({ width: 1920, height: 1080 });
    await sleep(300);
    const shown = await displayState(page);
    // The stage takes the window from its top to the line under it, which
    // stays in sight: nothing to scroll.
    const room = await page.evaluate(() => {
      const s = document.getElementById('stage').getBoundingClientRect();
      const f = document.querySelector('footer').getBoundingClientRect();
      return { top: s.top, h: s.height, gap: f.top - s.bottom, footerBottom: f.bottom,
        scroll: document.documentElement.scrollHeight };
    });
    assert.ok(room.top === 0 && room.gap >= 0 && room.gap <= 8 && room.footerBottom <= 1080 && room.scroll <= 1080 &&
      room.h >= 1080 - 120, JSON.stringify(room));
    const w = Math.floor(room.h * 4 / 3);
    assert.deepEqual(shown, { full: null, x: Math.floor((1920 - w) / 2), y: 0, w, h: room.h, canvas: '1600x1200',
      rendering: 'auto', cursor: 'auto' });

    // ReadMouse, as the game's C++ calls it.
    const mouse = () => page.evaluate(() => {
      const sp = stackSave();
      const at = stackAlloc(8);
      const buttons = Module.page.readMouse(at, at + 4);
      const r = [buttons, HEAP32[at >> 2], HEAP32[(at >> 2) + 1]];
      stackRestore(sp);
      return r;
    });
    const { x, y, h } = shown;
    const places = [  // where the pointer is on the page, where it is on the back screen
      [x, y, 0, 0], [x + w - 1, y + h - 1, 799, 599], [x - 1, y + 10, -1, -1], [x + w, y + 10, -1, -1],
      [x + 10, y + h + 2, -1, -1],
    ];
    for (const [px, py, wantX, wantY] of places) {
      await page.mouse.move(px, py);
      const [, gotX, gotY] = await mouse();
      assert.deepEqual([gotX, gotY], [wantX, wantY], `the pointer at ${px},${py}`);
    }
    await page.mouse.move(x + w / 2, y + h / 2);
    const [, midX, midY] = await mouse();
    assert.ok(Math.abs(midX - 400) <= 1 && Math.abs(midY - 300) <= 1, `the middle: ${midX},${midY}`);
    await page.mouse.down({ button: 'left' });
    assert.equal((await mouse())[0], 1);
    await page.mouse.down({ button: 'right' });
    assert.equal((await mouse())[0], 3);
    await page.mouse.up({ button: 'left' });
    assert.equal((await mouse())[0], 2);
    await page.mouse.up({ button: 'right' });
    assert.equal((await mouse())[0], 0);
    assert.equal(await page.evaluate(() => !!document.fullscreenElement), false, 'a click went back to full screen');
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'wide screen');
    throw e;
  } finally {
    await wide.close();
  }
});

// Where a packed file lies in index.data, from the loader's list.
function packedRange(indexJs, name) {
  const m = new RegExp(`"filename":"${name}","start":(\\d+),"end":(\\d+)`).exec(indexJs);
  assert.ok(m, `${name} is packed`);
  return [Number(m[1]), Number(m[2])];
}

// A sound's MP3 arrives after the title, so its error comes then and stops
// the game where it is; every other file is checked before the title.
test('a damaged or missing file: the one error line in the page and the console, and no game', async (t) => {
  const { readFile } = await import('node:fs/promises');
  const { PAGE_DIR } = await import('./harness.mjs');
  const js = await readFile(`${PAGE_DIR}/index.js`, 'utf8');
  const jumpBytes = (await readFile(`${PAGE_DIR}/media/jump.mp3`)).length;
  const half = Math.floor(jumpBytes / 2);
  const cases = [
    {
      name: 'damaged picture',
      alter: (file, bytes, js) => {
        if (file !== '/index.data') return bytes;
        const [start, end] = packedRange(js, '/media/title1.png');
        const copy = Buffer.from(bytes);
        copy[Math.floor((start + end) / 2)] ^= 0xFF;
        return copy;
      },
      line: /^tovak-action: media\/title1\.png: file is damaged \(the PNG's IDAT chunk fails its checksum\)$/,
    },
    {
      name: 'a sound the build made no copy of',
      alter: (file, bytes) => (file === '/index.js'
        ? Buffer.from(bytes.toString().replace('"media/jump.wav":', '"media/jump.old":')) : bytes),
      line: /^tovak-action: media\/jump\.wav: file not found$/,
    },
    {
      name: 'cut sound',
      afterTitle: true,
      alter: (file, bytes) => (file === '/media/jump.mp3' ? bytes.subarray(0, half) : bytes),
      line: new RegExp(`^tovak-action: media/jump\\.mp3: file is cut short \\(${half} of its ${jumpBytes} bytes arrived\\)$`),
    },
    {
      name: 'damaged sound',
      afterTitle: true,
      alter: (file, bytes) => {
        if (file !== '/media/music01.mp3') return bytes;
        const copy = Buffer.from(bytes);
        copy[copy.length >> 1] ^= 0xFF;
        return copy;
      },
      line: /^tovak-action: media\/music01\.mp3: file is damaged \(its CRC-32 is not the one the build recorded\)$/,
    },
    {
      name: 'missing sound',
      afterTitle: true,
      alter: (file, bytes) => {
        if (file === '/media/titlecall2.mp3') throw new Error('not served');  // the server answers 404
        return bytes;
      },
      line: /^tovak-action: media\/titlecall2\.mp3: file not found$/,
    },
    {
      name: 'missing stage',
      alter: (file, bytes) => (file === '/index.js'
        ? Buffer.from(bytes.toString().replace('"/MapData/stage3.txt"', '"/MapData/stage3.old"')) : bytes),
      line: /^tovak-action: MapData\/stage3\.txt: file not found$/,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const altered = await serve({ alter: (file, bytes) => c.alter(file, bytes, js) });
      try {
        await onPage(c.name, async (page, errors) => {
          await answer(page, 'はい');
          await page.waitForSelector('#error:not([hidden])', { timeout: 20000 });
          const shown = await page.$eval('#error', (e) => e.textContent);
          assert.match(shown, c.line);
          assert.ok(errors.includes(shown), JSON.stringify(errors));
          const flips = await page.evaluate(() => Module.page.stats.flips);
          await sleep(500);
          if (c.afterTitle) {
            assert.ok(await page.evaluate(() => Module.page.stats.firstPictureAt) > 0, 'the title was drawn first');
            assert.equal(await page.evaluate(() => Module.page.stats.flips), flips, 'the game went on');
          } else {
            assert.equal(await page.evaluate(() => Module.page.stats.firstPictureAt), 0, 'nothing was drawn');
          }
        }, altered.url);
      } finally {
        await altered.close();
      }
    });
  }
});

test('the pad: its first button answers はい, its d-pad and stick move the player past the dead zone', async () => {
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    // A standard-mapping pad whose state the test sets.
    await page.evaluateOnNewDocument(() => {
      window.testPad = {
        connected: true, mapping: 'standard', index: 0, id: 'test pad', axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
      };
      navigator.getGamepads = () => [window.testPad];
    });
    const setPad = (button, pressed, axisX = 0) => page.evaluate((b, p, x) => {
      if (b >= 0) window.testPad.buttons[b] = { pressed: p, value: p ? 1 : 0 };
      window.testPad.axes[0] = x;
    }, button, pressed, axisX);
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('.dialog', { timeout: 20000 });
    await setPad(0, true);
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'the first button is はい');
    await setPad(0, false);
    await hold(page, 'Space', 100);
    await sleep(1000);
    const start = await band(page, 100, 500);
    await setPad(15, true);  // d-pad right
    await sleep(2500);
    await setPad(15, false);
    await waitFlips(page, 2);
    assert.ok(changedShare(start, await band(page, 100, 500)) > 0.05, 'the d-pad scrolled the view');
    await hold(page, 'Escape', 100);
    await sleep(1000);
    await setPad(-1, false, 0.2);  // inside the dead zone
    await sleep(1500);
    assert.ok(changedShare(start, await band(page, 100, 500)) < 0.01, 'a resting stick does not walk');
    await setPad(-1, false, 1.0);
    await sleep(2500);
    assert.ok(changedShare(start, await band(page, 100, 500)) > 0.05, 'the stick scrolled the view');
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'pad');
    throw e;
  } finally {
    await page.close();
  }
});

// ---- the player's own files: the browser's local storage ----

// The game's calls on its files, as the page exposes them (PagePlayerFile in
// web_player_files.cpp): { rc, text } with what was read, or the error line.
function playerFile(page, op, place, name, text = null, size = 0) {
  return page.evaluate((op, place, name, text, size) => {
    const sp = stackSave();
    const utf8 = (s) => {
      if (s === null) return 0;
      const length = lengthBytesUTF8(s) + 1;
      const at = stackAlloc(length);
      stringToUTF8(s, at, length);
      return at;
    };
    try {
      const rc = Module._PagePlayerFile(utf8(op), place, utf8(name), utf8(text), size);
      return { rc, text: UTF8ToString(Module._PagePlayerFileText()) };
    } finally {
      stackRestore(sp);
    }
  }, op, place, name, text, size);
}

test('player files: whole values under tovak-action/ in the browser storage, refusals, a storage that throws', async () => {
  await onPage('player files', async (page, errors) => {
    await page.waitForSelector('.dialog', { timeout: 20000 });
    const stored = (key) => page.evaluate((k) => localStorage.getItem(k), key);
    const CONFIG = 0, DATA = 1;
    try {
      await page.evaluate(() => localStorage.clear());
      await playerFile(page, 'find', 0, null);
      assert.deepEqual(await playerFile(page, 'read', CONFIG, 'settings.ini'), { rc: 0, text: '' }, 'none yet');
      // Every byte comes back: one character a byte in the storage.
      const settings = 'volume.music = 40\n# 音量\n';
      assert.deepEqual(await playerFile(page, 'write', CONFIG, 'settings.ini', settings), { rc: 0, text: '' });
      assert.equal(await stored('tovak-action/config/settings.ini'), Buffer.from(settings).toString('latin1'));
      assert.deepEqual(await playerFile(page, 'read', CONFIG, 'settings.ini'),
        { rc: Buffer.byteLength(settings), text: settings });
      assert.deepEqual(await playerFile(page, 'read', DATA, 'settings.ini'), { rc: 0, text: '' }, 'another place');
      assert.deepEqual(await playerFile(page, 'write', DATA, 'records.txt', 'stage1 25.7\n'), { rc: 0, text: '' });
      assert.equal(await stored('tovak-action/data/records.txt'), 'stage1 25.7\n');
      // Room for exactly its 12 bytes and the zero; one less is refused, not cut.
      assert.deepEqual(await playerFile(page, 'read', DATA, 'records.txt', null, 13), { rc: 12, text: 'stage1 25.7\n' });
      assert.deepEqual(await playerFile(page, 'read', DATA, 'records.txt', null, 12),
        { rc: -1, text: 'browser storage: records.txt: longer than the 11 bytes it may hold' });

      assert.deepEqual(await playerFile(page, 'keep-bad', CONFIG, 'settings.ini'), { rc: 0, text: '' });
      assert.equal(await stored('tovak-action/config/settings.ini'), null);
      assert.equal(await stored('tovak-action/config/settings.ini.bad'), Buffer.from(settings).toString('latin1'));
      assert.deepEqual(await playerFile(page, 'keep-bad', CONFIG, 'settings.ini'), { rc: -1,
        text: 'browser storage: settings.ini: cannot move it aside to settings.ini.bad (file not found)' });
      assert.deepEqual(await playerFile(page, 'write', CONFIG, '../settings.ini', 'x'),
        { rc: -1, text: "'../settings.ini': a file name may not start with '.'" });
      assert.deepEqual(await playerFile(page, 'path', CONFIG, 'settings.ini'),
        { rc: 0, text: 'browser storage: settings.ini' });

      // A full quota, then storage turned off: the reason, and nothing lost.
      await page.evaluate(() => {
        Storage.prototype.setItem = () => { throw new DOMException('the quota is full', 'QuotaExceededError'); };
      });
      assert.deepEqual(await playerFile(page, 'write', DATA, 'records.txt', 'stage1 20.0\n'),
        { rc: -1, text: 'browser storage: records.txt: not saved (QuotaExceededError: the quota is full)' });
      assert.equal(await stored('tovak-action/data/records.txt'), 'stage1 25.7\n');
      await page.evaluate(() => {
        Storage.prototype.getItem = () => { throw new DOMException('storage is off', 'SecurityError'); };
      });
      assert.deepEqual(await playerFile(page, 'read', DATA, 'records.txt'),
        { rc: -1, text: 'browser storage: records.txt: cannot read it (SecurityError: storage is off)' });
      assert.deepEqual(errors, []);
    } finally {
      await page.evaluate(() => localStorage.clear());  // the next tests start with none
    }
  });
});

test('settings in the browser storage set the sounds\' volumes: music and effects each through its own gain', async () => {
  const { page, errors } = await openPage(browser, 'about:blank');
  try {
    // Where each voice the page starts goes, and the settings file seeded
    // before the game reads it.
    await page.evaluateOnNewDocument(() => {
      window.voices = [];
      const connect = AudioNode.prototype.connect;
      AudioNode.prototype.connect = function (target, ...rest) {
        if (this instanceof AudioBufferSourceNode) window.voices.push({ node: this, out: target });
        return connect.call(this, target, ...rest);
      };
      if (location.protocol === 'http:') {
        localStorage.setItem('tovak-action/config/settings.ini', 'volume.music = 50\nvolume.effects = 20\n');
      }
    });
    const gains = () => page.evaluate(() => window.voices.map((v) => ({
      seconds: Math.round(v.node.buffer.duration * 10) / 10, loop: v.node.loop, gain: Math.round(v.out.gain.value * 1000) / 1000,
    })));
    const round = (x) => Math.round(x * 10) / 10;
    const titleCall = { seconds: round(await wavSeconds('titlecall1.wav')), loop: true, gain: 0.5 };
    const select = { seconds: round(await wavSeconds('select.wav')), loop: false, gain: 0.2 };
    const music = { seconds: round(await wavSeconds('music01.wav')), loop: true, gain: 0.5 };
    await page.goto(server.url, { waitUntil: 'load' });
    await answer(page, 'はい');
    await waitForTitle(page);
    await page.waitForFunction(() => window.voices.length > 0, { timeout: 10000 });
    assert.deepEqual(await gains(), [titleCall]);
    await hold(page, 'ArrowDown', 100);
    await page.waitForFunction(() => window.voices.length > 1, { timeout: 5000 });
    await hold(page, 'Space', 100);
    await page.waitForFunction(() => window.voices.length > 2, { timeout: 5000 });
    assert.deepEqual(await gains(), [titleCall, select, music]);
    assert.deepEqual(errors, []);
  } catch (e) {
    await keepShot(page, 'volumes');
    throw e;
  } finally {
    await page.evaluate(() => localStorage.clear()).catch(() => {});
    await page.close();
  }
});

test('runs: a run file chosen under the canvas replays as recorded; an attempt played here replays the same in tovak-sim', async () => {
  const { execFileSync } = await import('node:child_process');
  const { writeFileSync, mkdtempSync } = await import('node:fs');
  const os = await import('node:os');
  const { REPO } = await import('./harness.mjs');
  await onPage('runs', async (page, errors) => {
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    // The machine's clear of stage 1, recorded by tovak-sim.
    const input = await page.$('#run-file');
    const navigated = page.waitForNavigation({ waitUntil: 'load' });
    await input.uploadFile(`${REPO}/runs/stage1.run`);
    await navigated;
    await answer(page, 'はい');
    await page.keyboard.down('f');  // four passes a frame
    const deadline = Date.now() + 60000;
    while (!lines.some((l) => l.includes('stage 1:')) && Date.now() < deadline) await sleep(200);
    await page.keyboard.up('f');
    assert.ok(lines.includes('stage 1: clear in 25.634 s, as recorded'), lines.join('\n'));

    // An attempt of our own: walk, jump, give it up with Escape.
    await page.goto(page.url(), { waitUntil: 'load' });
    await answer(page, 'はい');
    await waitForTitle(page);
    await pressUntil(page, 'Space', () => hudShown(page), 'no HUD of play after Space');
    const start = await band(page, 100, 500);
    await page.keyboard.down('ArrowRight');
    await page.keyboard.down('ArrowUp');
    await until(async () => changedShare(start, await band(page, 100, 500)) > 0.05, 'the view scrolling with → held');
    await page.keyboard.up('ArrowUp');
    await page.keyboard.up('ArrowRight');
    await page.keyboard.press('Escape');
    const run = await until(() => page.evaluate(() => {
      const kept = localStorage.getItem('tovak-action/data/last-run.txt');
      return kept && kept.includes('outcome: restart\n') ? kept : null;
    }), 'a run given up with Escape kept as last-run.txt');
    assert.ok(run.startsWith('tovak-run 1\n'), run);
    const file = `${mkdtempSync(`${os.tmpdir()}/tovak-page-run-`)}/page.run`;
    writeFileSync(file, Buffer.from(run, 'latin1'));
    const out = execFileSync(`${REPO}/build/tovak-sim`, ['--data', REPO, '--replay', file], { encoding: 'utf8' });
    assert.match(out, /^stage 1: restart after \d+ passes, as recorded\n$/);
    assert.deepEqual(errors, []);
  });
});

test('records: a best kept in the browser storage shows beside the machine\'s packed time, and its run plays from the records screen', async () => {
  const { readFileSync } = await import('node:fs');
  const { createHash } = await import('node:crypto');
  const { REPO } = await import('./harness.mjs');
  const sha = createHash('sha256').update(readFileSync(`${REPO}/MapData/stage1.txt`)).digest('hex');
  // The machine's own clear stands in for a best of the player's.
  const run = readFileSync(`${REPO}/runs/stage1.run`, 'latin1');
  await onPage('records', async (page, errors) => {
    await page.waitForSelector('.dialog', { timeout: 20000 });
    await page.evaluate((sha, run) => {
      localStorage.clear();
      // The screen's words below are the English ones.
      localStorage.setItem('tovak-action/config/settings.ini', 'version = 1\nlanguage = en\n');
      localStorage.setItem('tovak-action/data/records.txt', `tovak-records 1\nstage ${sha} 25634 a\n`);
      localStorage.setItem(`tovak-action/data/best-${sha}-a.run`, run);
    }, sha, run);
    await page.goto(page.url(), { waitUntil: 'load' });
    await answer(page, 'Yes');
    await waitForTitle(page);
    await keepDrawnTexts(page);
    // The texts drawn right of a row's label, left to right, on the
    // records screen's latest frame (each begins with its title).
    const row = (label) => page.evaluate((label) => {
      const frame = window.drawn.slice(window.drawn.map((d) => d.text).lastIndexOf('RECORDS'));
      const l = frame.find((d) => d.text === label);
      if (!l) return [];
      // The star that marks a best beating the machine's is no time.
      return frame.filter((d) => d.y === l.y && d.x > l.x && d.text !== '★').sort((a, b) => a.x - b.x).map((d) => d.text);
    }, label);
    await pressUntil(page, 'KeyR', async () => (await row('Stage 10')).length > 0, 'no records screen after R');
    const seconds = (ms) => `${Math.floor(ms / 1000)}.${String(ms % 1000).padStart(3, '0')} s`;
    const machineMs = (n) => Number(/^time-ms: (\d+)$/m.exec(readFileSync(`${REPO}/runs/stage${n}.run`, 'latin1'))[1]);
    const [yours1, machine1] = await row('Stage 1');
    assert.equal(yours1, '25.634 s', 'your best of stage 1, from the browser storage');
    assert.equal(machine1, seconds(machineMs(1)), "the machine's time of stage 1");
    assert.equal((await row('Stage 2'))[0], '--', 'no best of yours for stage 2');
    assert.equal((await row('Stage 10'))[1], seconds(machineMs(10)), "the machine's time of stage 10");
    // W: your best run, played to its end as recorded; F plays it fast.
    await page.keyboard.press('KeyW');
    await page.keyboard.down('f');
    await until(() => page.evaluate(() => window.drawn.some((d) => d.text === 'stage 1: clear in 25.634 s, as recorded')),
      'your best run watched to its end "as recorded"', 90000);
    await page.keyboard.up('f');
    assert.deepEqual(errors, []);
  });
});

test('?stage=editor in the editor\'s frame: the stage it left plays alone, its clear and Escape are posted to the editor; no stage, one line and no game', async () => {
  const rows = [];
  for (let r = 1; r <= 12; ++r) {
    rows.push(r === 12 ? '11111111111111111112' : r >= 8 ? '00000000000000000002' : '00000000000000000000');
  }
  const stage = rows.join('\r\n') + '\r\n';
  // Any page of the same origin stands in for the editor: it frames the game.
  // Being no HTML page, it has the browser ask for a favicon the server lacks.
  await onPage('editor-stage', async (page, errors) => {
    const failed = [];
    page.on('response', (r) => { if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) failed.push(r.url()); });
    const errorsBut404 = () => errors.filter((e) => !e.startsWith('Failed to load resource'));
    const openFrame = async () => {
      await page.evaluate(() => {
        window.posted = [];
        window.addEventListener('message', (e) => window.posted.push({ origin: e.origin, data: e.data }));
        document.body.innerHTML = '<iframe id="game" src="index.html?stage=editor" width="900" height="760"></iframe>';
      });
      await page.waitForFunction(() => {
        const f = document.getElementById('game');
        return f.contentWindow.Module && f.contentWindow.document.readyState === 'complete';
      }, { timeout: 20000 });
      return page.frames().find((f) => f.url().includes('stage=editor'));
    };
    await page.evaluate((s) => sessionStorage.setItem('tovak-editor-stage', s), stage);
    const frame = await openFrame();
    await frame.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 20000, polling: 20 });
    assert.equal(await frame.$('.dialog'), null, 'no start-up question');
    await frame.focus('#display');
    await pressUntil(page, 'Space', () => hudShown(frame), 'no HUD of play after Space');
    await page.keyboard.down('ArrowRight');
    await frame.waitForFunction(() => window.tovakStageEnded, { timeout: 30000, polling: 50 });
    await page.keyboard.up('ArrowRight');
    assert.equal(await frame.evaluate(() => window.tovakStageEnded), 'clear');
    const origin = new URL(server.url).origin;
    assert.deepEqual(await page.evaluate(() => window.posted),
      [{ origin, data: { tovak: 'stage-ended', why: 'clear' } }]);
    // Back at the title: a new game, then Escape in play.
    await until(() => titleShown(frame), 'the title after the clear');
    await pressUntil(page, 'Space', () => hudShown(frame), 'no HUD of play after Space');
    await page.keyboard.press('Escape');
    await frame.waitForFunction(() => window.tovakStageEnded === 'escape', { timeout: 10000, polling: 50 });
    assert.deepEqual((await page.evaluate(() => window.posted)).map((p) => p.data.why), ['clear', 'escape']);
    assert.deepEqual(failed, []);
    assert.deepEqual(errorsBut404(), []);

    // No stage left by the editor: the one line, and no game.
    await page.evaluate(() => sessionStorage.removeItem('tovak-editor-stage'));
    const bare = await openFrame();
    await bare.waitForSelector('#error:not([hidden])', { timeout: 20000 });
    assert.match(await bare.$eval('#error', (e) => e.textContent), /^tovak-action: no stage from the stage editor/);
    await sleep(500);
    assert.equal(await bare.evaluate(() => Module.page.stats.flips), 0);
    assert.deepEqual(failed, []);
    assert.deepEqual(errorsBut404().filter((e) => !e.includes('no stage from the stage editor')), []);
  }, server.url + 'IPA_Font_License.txt');
});
