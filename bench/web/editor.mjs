// The stage editor's responsiveness while the prover searches, in headless
// Chromium: the longest shipped stage (stage 10, 255 columns) is opened so
// the three prover workers search, and while they do an author's session
// is played: mouse strokes of several cells with short pauses between
// them, and some scrolling of the grid. Each stroke restarts the searches.
// Measured: the main thread's long tasks in that window (a
// PerformanceObserver of 'longtask'), and each stroke's input latency,
// from its mousedown to the next animation frame.
// With --profile, a CPU profile of the main thread over the same session
// names the functions that took the time. With --no-prover the workers are
// stood in for by silent ones, for the cost of painting alone.
// Usage: node bench/web/editor.mjs [--strokes N] [--profile] [--no-prover]
// Needs the page built (./web.sh --build) and tests/web's packages (npm ci).
import os from 'node:os';
import { serve, launch, sleep } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const STROKES = option('--strokes', 20);
const PROFILE = args.includes('--profile');
const NO_PROVER = args.includes('--no-prover');
const LONG_MS = 50;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;

// Set before the page's scripts run: the long tasks, and for each mouse
// event on the grid the time to the next animation frame after it.
function watch() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.benchLongTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: 'longtask', buffered: true });
  window.benchLatency = [];
  for (const type of ['mousedown', 'mouseup']) {
    window.addEventListener(type, (e) => {
      const at = e.timeStamp;
      requestAnimationFrame(() => window.benchLatency.push({ type, ms: performance.now() - at }));
    }, true);
  }
}

// The page position of the middle of a cell, scrolling it into view first
// as an author would with the scroll bar.
async function cellPoint(page, column, row) {
  return page.evaluate((column, row) => {
    const s = window.tovakEditor.tileSize();
    const box = document.getElementById('grid-box');
    if (column * s < box.scrollLeft || (column + 1) * s > box.scrollLeft + box.clientWidth) {
      box.scrollLeft = column * s - box.clientWidth / 2;
    }
    const r = document.getElementById('grid').getBoundingClientRect();
    return { x: r.left + (column + 0.5) * s, y: r.top + (row + 0.5) * s };
  }, column, row);
}

async function stroke(page, [c0, r0], [c1, r1], button) {
  const a = await cellPoint(page, c0, r0);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button });
  const b = await cellPoint(page, c1, r1);
  await page.mouse.move(b.x, b.y, { steps: 4 * (Math.abs(c1 - c0) + Math.abs(r1 - r0) + 1) });
  await page.mouse.up({ button });
}

// Strokes spread over the stage, in the sky rows (0 to 3) so the stage
// stays a real one; every third erases, the rest lay blocks.
function session(n) {
  const strokes = [];
  for (let i = 0; i < n; ++i) {
    const c = 10 + ((i * 37) % 230);
    const r = i % 4;
    const across = i % 2 === 0;
    strokes.push({ from: [c, r], to: across ? [c + 3 + (i % 4), r] : [c, Math.min(3, r + 3)],
      button: i % 3 === 2 ? 'right' : 'left', pause: 150 + ((i * 97) % 450) });
  }
  return strokes;
}

async function run(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(watch);
  if (NO_PROVER) {
    await page.evaluateOnNewDocument(() => {
      window.Worker = class { postMessage() {} terminate() {} };
    });
  }
  await page.goto(url + 'editor.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
  await page.select('#shipped', 'stage10.txt');
  await page.waitForFunction(() => window.tovakEditor.rows()[0].length === 255, { timeout: 10000 });
  // The search under way before the first stroke (the phases wait their
  // turn when the machine has fewer cores than phases plus one).
  await page.waitForFunction(() => window.tovakEditor.verdict().phases.some((p) => p.state === 'searching'),
    { timeout: 10000, polling: 20 });
  await sleep(500);
  const cdp = await page.createCDPSession();
  if (PROFILE) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const t0 = await page.evaluate(() => performance.now());
  const box = await page.$eval('#grid-box', (e) => { const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
  let searching = 0;
  for (const [i, s] of session(STROKES).entries()) {
    searching += await page.evaluate(() => window.tovakEditor.verdict().phases.filter((p) => p.state === 'searching').length);
    await stroke(page, s.from, s.to, s.button);
    await sleep(s.pause);
    if (i % 5 === 4) {
      // Some scrolling with the wheel, back and forth.
      await page.mouse.move(box.x, box.y);
      for (let k = 0; k < 6; ++k) { await page.mouse.wheel({ deltaX: k < 3 ? 240 : -120 }); await sleep(30); }
    }
  }
  await sleep(300);
  const t1 = await page.evaluate(() => performance.now());
  let profile = null;
  if (PROFILE) profile = (await cdp.send('Profiler.stop')).profile;
  const got = await page.evaluate(() => ({ longTasks: window.benchLongTasks, latency: window.benchLatency }));
  await context.close();
  const longTasks = got.longTasks.filter((t) => t.start >= t0 && t.start <= t1);
  return {
    seconds: (t1 - t0) / 1000,
    longTasks,
    searchingAtStrokes: searching / STROKES,
    down: got.latency.filter((l) => l.type === 'mousedown').map((l) => l.ms),
    up: got.latency.filter((l) => l.type === 'mouseup').map((l) => l.ms),
    profile,
  };
}

// Self and total time of the page's own functions in a CPU profile.
function heaviest(profile, count) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, i) => self.set(id, (self.get(id) || 0) + (deltas[i + 1] || 0) / 1000));
  const name = (n) => {
    const f = n.callFrame;
    return `${f.functionName || '(anonymous)'} ${f.url ? f.url.replace(/^.*\//, '') + ':' + (f.lineNumber + 1) : ''}`.trim();
  };
  const selfBy = new Map();
  const totalBy = new Map();
  for (const [id, t] of self) {
    selfBy.set(name(byId.get(id)), (selfBy.get(name(byId.get(id))) || 0) + t);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = name(byId.get(at));
      if (!seen.has(k)) { seen.add(k); totalBy.set(k, (totalBy.get(k) || 0) + t); }
    }
  }
  const top = (m) => [...m].filter(([k]) => !/^\((root|program|idle)\)/.test(k)).sort((a, b) => b[1] - a[1]).slice(0, count);
  return { self: top(selfBy), total: top(totalBy) };
}

const loadBefore = os.loadavg().map((x) => x.toFixed(2)).join(' ');
const server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
const browser = await launch();
try {
  const r = await run(browser, server.url);
  const over = r.longTasks.filter((t) => t.duration > LONG_MS);
  const longest = r.longTasks.reduce((m, t) => Math.max(m, t.duration), 0);
  console.log(`Machine: ${os.cpus().length} cores; load average before the run ${loadBefore}, after ` +
    `${os.loadavg().map((x) => x.toFixed(2)).join(' ')}; ${new Date().toISOString()}\n`);
  if (NO_PROVER) console.log('The prover left out: its workers stood in for by silent ones.\n');
  console.log(`Stage 10 (255 columns), ${STROKES} strokes and ${Math.floor(STROKES / 5)} bursts of scrolling in ` +
    `${r.seconds.toFixed(1)} s; ${NO_PROVER ? 'no workers' : `workers searching at a stroke's start: ${r.searchingAtStrokes.toFixed(1)} of 3 on average`}\n`);
  console.log('| Figure | Measured |');
  console.log('|---|---|');
  console.log(`| Main-thread tasks over ${LONG_MS} ms | ${over.length}${over.length ? ` (${(over.reduce((a, t) => a + t.duration, 0) / 1000).toFixed(1)} s in all; ` +
    `the longest ${over.map((t) => t.duration).sort((a, b) => b - a).slice(0, 5).map(ms).join(', ')})` : ''} |`);
  console.log(`| Longest main-thread task | ${longest ? ms(longest) : `none over ${LONG_MS} ms`} |`);
  console.log(`| Stroke latency, mousedown to the next frame: median / max | ${ms(median(r.down))} / ${ms(Math.max(...r.down))} (${r.down.length} strokes) |`);
  console.log(`| Stroke end, mouseup to the next frame: median / max | ${ms(median(r.up))} / ${ms(Math.max(...r.up))} |`);
  console.log(`\ngoal: no main-thread task over ${LONG_MS} ms while painting: ${over.length ? 'NOT MET' : 'met'}`);
  if (r.profile) {
    const h = heaviest(r.profile, 12);
    console.log('\nMain thread, CPU profile over the session (ms): self time');
    for (const [k, t] of h.self) console.log(`  ${t.toFixed(0).padStart(6)}  ${k}`);
    console.log('total time (with callees)');
    for (const [k, t] of h.total) console.log(`  ${t.toFixed(0).padStart(6)}  ${k}`);
  }
} finally {
  await browser.close();
  await server.close();
}
