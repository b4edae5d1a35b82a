// Benchmarks of the game's page in headless Chromium, on the local server,
// first as it is and then through Chromium's network emulation of a home
// connection (10 Mbit/s down, 40 ms latency):
//  1. start-up, median of several fresh loads (an empty cache each): when
//     the question shows after navigation (the first frame with its box in
//     the page and the box's face loaded), when the title shows after an
//     answer given 1 s after the question shows, and navigation to the
//     first title frame without the time the question waited for its
//     answer;
//  2. bytes: those of the requests made before the first title frame
//     (each counted whole), and in all once every sound has arrived, file
//     by file;
//  3. main-thread time per pass in play (the game's own work between two
//     presentations, and every main-thread task of the page), unthrottled;
//  4. the pace at a game speed of 50 % (the assist, set in the page's
//     settings): 15 passes a second;
//  5. the stage editor, fresh loads on the same two networks: shipped stage
//     1 chosen as soon as the editor can take it, the time from navigation
//     to its first phase's verdict, and every byte the editor and its
//     prover's workers fetched by then;
//  6. the editor's main-thread long tasks while an author paints stage 10
//     and the prover searches (bench/web/editor.mjs, run as it is);
//  7. the stage of a day made and proven in the page: ?daily= visits of
//     successive days from 2026-12-18, the time from the making screen's
//     start to the stage in hand, with the load average as each ends (the
//     prover's worker shares the machine's cores with everything else).
// Usage: node bench/web/run.mjs [--loads N] [--play-seconds S] [--strokes N] [--days N] [--start-only]
// (--loads 0 measures the play rows only; --strokes 0 leaves out painting;
// --days 0 the day's stage; --start-only measures the start-up rows alone.)
// Needs the page built (./web.sh --build) and tests/web's packages (npm ci).
import os from 'node:os';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, sleep, PAGE_DIR } from '../../tests/web/harness.mjs';
import { questionShown } from './question_shown.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const LOADS = option('--loads', 7);
const PLAY_SECONDS = option('--play-seconds', 10);
const STROKES = option('--strokes', 20);
const START_ONLY = args.includes('--start-only');
// The player reads the question for a second before answering: what the
// page fetches meanwhile is not in the title's way.
const READ_MS = 1000;
const DAYS = START_ONLY ? 0 : option('--days', 5);

// A home connection: 10 Mbit/s down, 40 ms latency, upload not in the way.
const HOME = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 100e6 / 8 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function freshPage(browser) {
  const context = await browser.createBrowserContext();  // an empty cache each time
  const page = await context.newPage();
  return { context, page };
}

// The question's floor: the same page with nothing else to ask for (no
// game script, code, data or face), served on its own, so it shows the
// question in its first bytes' time and no other download's.
function floorPage() {
  const html = readFileSync(`${PAGE_DIR}/index.html`, 'utf8')
    .replace(/<link rel="preload"[^>]*>/g, '')
    .replace(/<script async[^>]*src="index\.js"[^>]*><\/script>/, '')
    .replace(/fetch\('index\.wasm\.gz'\)/, 'null')
    .replace(/<link rel="manifest"[^>]*>/, '');
  const server = createServer((req, res) => {
    res.writeHead(req.url === '/' ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(req.url === '/' ? html : '');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) })));
}

async function floorShown(browser, url, network) {
  const { context, page } = await freshPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  const at = await questionShown(page, url);
  await context.close();
  return at;
}

async function startUp(browser, url, network) {
  const { context, page } = await freshPage(browser);
  const sizes = new Map();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => sizes.set(urls.get(e.requestId), e.encodedDataLength));
  const shownAt = await questionShown(page, url);
  await page.evaluate((at) => new Promise((r) => setTimeout(r, at - performance.now())), shownAt + READ_MS);
  await page.click('#stage [role=dialog] button');
  await page.waitForFunction(() => window.Module && Module.page && Module.page.stats.firstPictureAt > 0,
    { timeout: 30000, polling: 5 });
  // Every sound in: the page has fetched and decoded all the game loaded.
  await page.waitForFunction(() => Module.page.stats.soundsReady === Object.keys(Module.soundFiles).length,
    { timeout: 60000, polling: 20 });
  const s = await page.evaluate(() => {
    const stats = Module.page.stats;
    // Resource timing, on the page's own clock: a request that started
    // before the first title frame counts whole.
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    let beforeTitle = 0;
    for (const e of entries) if (e.startTime < stats.firstPictureAt) beforeTitle += e.transferSize;
    return { ...stats, beforeTitle };
  });
  await context.close();
  return {
    askedAt: shownAt,
    answeredAfter: s.answeredAt - shownAt,
    titleAt: s.firstPictureAt - (s.answeredAt - shownAt),
    afterAnswer: s.firstPictureAt - s.answeredAt,
    soundsAfterTitle: s.lastSoundAt - s.firstPictureAt,
    beforeTitle: s.beforeTitle,
    sizes,
  };
}

async function play(browser, url, settings) {
  const { context, page } = await freshPage(browser);
  if (settings) {
    await page.evaluateOnNewDocument((text) => localStorage.setItem('tovak-action/config/settings.ini', text),
      settings);
  }
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('.dialog button', { timeout: 30000 });
  await page.click('.dialog button');
  await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 30000 });
  await sleep(500);
  await page.keyboard.down('Space');
  await sleep(100);
  await page.keyboard.up('Space');
  await sleep(1000);
  // Run right and fire: the view scrolls, enemies come and shots fly.
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('KeyX');
  const stats = () => page.evaluate(() => ({ ...Module.page.stats, at: performance.now() }));
  const m0 = await page.metrics();
  const s0 = await stats();
  await sleep(PLAY_SECONDS * 1000);
  const s1 = await stats();
  const m1 = await page.metrics();
  await context.close();
  const passes = s1.pumps - s0.pumps;
  return {
    passes,
    seconds: (s1.at - s0.at) / 1000,
    gameMs: (s1.busyMs - s0.busyMs) / passes,
    taskMs: ((m1.TaskDuration - m0.TaskDuration) * 1000) / passes,
  };
}

// The editor from navigation to the first verdict on shipped stage 1,
// chosen from its list as soon as the list is there. The bytes are counted
// as the server sends them: the prover's workers fetch their code and
// data out of the page's own view (Chromium throttles their requests with
// the page's all the same).
// A ?daily= visit: from the making screen's start to the stage in hand.
async function dayStage(browser, url, date) {
  const { context, page } = await freshPage(browser);
  await page.goto(`${url}?daily=${date}`, { waitUntil: 'load' });
  await page.waitForSelector('.dialog button', { timeout: 30000, polling: 5 });
  await page.click('.dialog button');
  await page.waitForFunction(() => Module.stageMaker.stats.madeAt > 0, { timeout: 600000, polling: 50 });
  const s = await page.evaluate(() => ({ ...Module.stageMaker.stats }));
  await context.close();
  return { date, ms: s.madeAt - s.startedAt, candidate: s.candidate, explored: s.explored,
    load: os.loadavg()[0] };
}

function dayDate(offset) {
  return new Date(Date.UTC(2026, 11, 18 + offset)).toISOString().slice(0, 10);
}

async function editorLoad(browser, server, network) {
  const { context, page } = await freshPage(browser);
  server.sent.clear();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await page.goto(server.url + 'editor.html', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.tovakEditor, { timeout: 30000, polling: 5 });
  await page.select('#shipped', 'stage1.txt');
  await page.waitForFunction(() => window.tovakEditor.rows()[0].length > 13, { timeout: 10000, polling: 5 });
  const verdictAt = await (await page.waitForFunction(() => {
    const done = window.tovakEditor.verdict().phases.find((p) => p.state === 'ok' || p.state === 'fail');
    return done ? { at: performance.now(), text: done.text } : null;
  }, { timeout: 120000, polling: 5 })).jsonValue();
  // Everything the editor fetches comes in.
  await sleep(1500);
  await context.close();
  const sizes = new Map([...server.sent].map(([name, s]) => [name, s.bytes]));
  const total = [...server.sent.values()].reduce((a, s) => a + s.bytes, 0);
  const wire = [...server.sent.values()].reduce((a, s) => a + s.bytes * s.fetches, 0);
  const again = [...server.sent].filter(([, s]) => s.fetches > 1).map(([n, s]) => `${n.replace(/^\//, '')} ${s.fetches}×`);
  return { verdictAt: verdictAt.at, verdict: verdictAt.text, total, wire, again, sizes };
}

// The painting session of bench/web/editor.mjs, its table read back.
function painting() {
  const script = fileURLToPath(new URL('./editor.mjs', import.meta.url));
  const out = execFileSync(process.execPath, [script, '--strokes', String(STROKES)], { encoding: 'utf8' });
  const cell = (label) => {
    const line = out.split('\n').find((l) => l.startsWith(`| ${label}`));
    return line ? line.split('|')[2].trim() : 'not measured';
  };
  const over = cell('Main-thread tasks over 50 ms');
  return { over, longest: cell('Longest main-thread task'), count: Number.parseInt(over, 10),
    session: (out.split('\n').find((l) => l.startsWith('Stage 10')) || '').trim() };
}

const row = (figure, measured, target, met) =>
  console.log(`| ${figure} | ${measured} | ${target} | ${met === null ? '' : met ? 'met' : '**MISSED**'} |`);
const ms = (x) => `${x.toFixed(0)} ms`;
const kB = (x) => `${(x / 1e3).toFixed(0)} kB`;
const runs = (xs) => `runs ${xs.map((x) => x.toFixed(0)).join(', ')}`;

// One block of rows for a network: `goals` true gives the issue's targets
// their verdicts, else the figures are for reference beside them.
function report(name, url, loads, goals) {
  const pick = (key) => loads.map((l) => l[key]);
  const asked = median(pick('askedAt'));
  const after = median(pick('afterAnswer'));
  const before = median(pick('beforeTitle'));
  const sizes = [...loads[0].sizes].filter(([u]) => u && u.startsWith(url))
    .map(([u, n]) => [u.slice(url.length) || 'index.html', n]).sort((a, b) => b[1] - a[1]);
  const total = sizes.reduce((sum, [, n]) => sum + n, 0);
  const verdict = (met) => (goals ? met : null);
  row(`${name}: the question shows after navigation, its words in its face (median of ${loads.length})`,
    `${ms(asked)} (${runs(pick('askedAt'))})`, '< 300 ms', verdict(asked < 300));
  row(`${name}: its floor, taking turns with it: the same page alone, with nothing else to fetch (no game script,` +
    ' code, data or face)', `${ms(median(pick('floor')))} (${runs(pick('floor'))})`, '(for reference)', null);
  row(`${name}: the title shows after an answer given ${READ_MS / 1000} s after the question (answered after ` +
    `${runs(pick('answeredAfter'))} ms)`, `${ms(after)} (${runs(pick('afterAnswer'))})`, '< 300 ms',
  verdict(after < 300));
  row(`${name}: navigation to the first title frame, the question's wait taken off`,
    `${ms(median(pick('titleAt')))} (${runs(pick('titleAt'))})`, goals ? '(for reference)' : '< 1000 ms',
    goals ? null : median(pick('titleAt')) < 1000);
  row(`${name}: every sound in, after the first title frame`, `${ms(median(pick('soundsAfterTitle')))}`,
    '(for reference)', null);
  row(`${name}: sent before the first title frame`, `${kB(before)} (${runs(pick('beforeTitle').map((b) => b / 1e3))} kB)`,
    '< 600 kB', verdict(before < 600e3));
  row(`${name}: sent in all`, `${(total / 1e6).toFixed(2)} MB: ${sizes.map(([n, b]) => `${n} ${kB(b)}`).join(', ')}`,
    '< 1.5 MB', verdict(total < 1.5e6));
}

const loadBefore = os.loadavg().map((x) => x.toFixed(2)).join(' ');
const sent = new Map();  // name -> { bytes, fetches }, for the editor's loads
const server = await serve({ alter: (name, bytes) => {
  const s = sent.get(name) || { bytes: bytes.length, fetches: 0 };
  s.fetches += 1;
  sent.set(name, s);
  return bytes;
} });
server.sent = sent;
const browser = await launch();
try {
  const local = [];
  // The question's floor takes turns with the page, load by load.
  const floor = await floorPage();
  for (let i = 0; i < LOADS; ++i) {
    local.push(await startUp(browser, server.url, null));
    local[i].floor = await floorShown(browser, floor.url, null);
  }
  const home = [];
  for (let i = 0; i < LOADS; ++i) {
    home.push(await startUp(browser, server.url, HOME));
    home[i].floor = await floorShown(browser, floor.url, HOME);
  }
  await floor.close();
  const editorLocal = [];
  const editorHome = [];
  for (let i = 0; i < (START_ONLY ? 0 : Math.max(1, Math.ceil(LOADS / 2))); ++i) {
    editorLocal.push(await editorLoad(browser, server, null));
    editorHome.push(await editorLoad(browser, server, HOME));
  }
  const days = [];
  for (let i = 0; i < DAYS; ++i) days.push(await dayStage(browser, server.url, dayDate(i)));
  const p = START_ONLY ? null : await play(browser, server.url);
  const slow = START_ONLY ? null : await play(browser, server.url, 'assist.speed = 50\n');
  const loadAfter = os.loadavg().map((x) => x.toFixed(2)).join(' ');
  console.log(`Machine: ${os.cpus().length} cores; load average before the run ${loadBefore}, after it ${loadAfter};` +
    ` ${new Date().toISOString()}\n`);
  console.log('| Figure | Measured | Target | Verdict |');
  console.log('|---|---|---|---|');
  if (LOADS > 0) {
    report('10 Mbit/s, 40 ms', server.url, home, true);
    report('Local server', server.url, local, false);
  }
  if (!START_ONLY) {
    row(`Main-thread time per pass in play, the game's own work (${p.passes} passes in ${p.seconds.toFixed(1)} s)`,
      `${p.gameMs.toFixed(2)} ms`, '< 2 ms', p.gameMs < 2);
    row('Main-thread time per pass in play, every task of the page (drawing, compositing, events)',
      `${p.taskMs.toFixed(2)} ms`, '(for reference)', null);
    const pace = (x) => x.passes / x.seconds;
    row(`Passes per second in play (${p.passes} in ${p.seconds.toFixed(1)} s)`, pace(p).toFixed(2), '30.0 ± 0.3',
      Math.abs(pace(p) - 30) <= 0.3);
    for (const [name, loads, goals] of [['10 Mbit/s, 40 ms', editorHome, true], ['Local server', editorLocal, false]]) {
      const at = loads.map((l) => l.verdictAt);
      const total = median(loads.map((l) => l.total));
      const files = [...loads[0].sizes].map(([u, n]) => [u.replace(/^\//, ''), n]).sort((a, b) => b[1] - a[1]);
      row(`${name}: the editor's first verdict on shipped stage 1 after navigation (median of ${loads.length}; ` +
        `"${loads[0].verdict}")`, `${ms(median(at))} (${runs(at)})`, '< 3000 ms', goals ? median(at) < 3000 : null);
      row(`${name}: the editor complete, every file it and its workers fetch, each counted once`,
        `${kB(total)}: ${files.slice(0, 6).map(([n, b]) => `${n} ${kB(b)}`).join(', ')}, ${files.length - 6} more` +
        ` (sent by this server, which names no caching: ${kB(median(loads.map((l) => l.wire)))}, fetched again by` +
        ` each worker: ${loads[0].again.join(', ') || 'none'})`,
        '< 1 MB', goals ? total < 1e6 : null);
    }
    row(`Passes per second at 50 % game speed (${slow.passes} in ${slow.seconds.toFixed(1)} s)`, pace(slow).toFixed(2),
      '15.0 ± 0.15', Math.abs(pace(slow) - 15) <= 0.15);
  }
  if (days.length) {
    const at = days.map((d) => d.ms);
    row(`The day's stage made and proven in the page, from the making screen to the stage (median of ` +
      `${days.length} days from ${days[0].date})`, `${ms(median(at))} (${days.map((d) => `${d.date} ` +
      `${(d.ms / 1000).toFixed(1)} s, candidate ${d.candidate}, ${d.explored} states, load ${d.load.toFixed(1)}`)
        .join('; ')})`, '< 6000 ms', median(at) < 6000);
  }
} finally {
  await browser.close();
  await server.close();
}
if (STROKES > 0 && !START_ONLY) {
  const paint = painting();
  row(`The editor's main-thread tasks over 50 ms while painting stage 10, the prover searching (${paint.session})`,
    paint.over, '0', paint.count === 0);
  row('The editor\'s longest main-thread task while painting', paint.longest, '(for reference)', null);
}
