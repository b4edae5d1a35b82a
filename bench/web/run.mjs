// Benchmarks of the game's page in headless Chromium, on the local server:
//  1. navigation to the first title frame, median of several fresh loads:
//     the page's own time, without the time the start-up question waited
//     for its answer (the driver's click takes a while on a loaded machine);
//  2. main-thread time per pass in play (the game's own work between two
//     presentations, and every main-thread task of the page);
//  3. the page's total transfer size, file by file.
// Usage: node bench/web/run.mjs [--loads N] [--play-seconds S]
// Needs the page built (./web.sh --build) and tests/web's packages (npm ci).
import os from 'node:os';
import { serve, launch, sleep } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const LOADS = option('--loads', 7);
const PLAY_SECONDS = option('--play-seconds', 10);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function freshPage(browser) {
  const context = await browser.createBrowserContext();  // an empty cache each time
  const page = await context.newPage();
  return { context, page };
}

async function startUp(browser, url) {
  const { context, page } = await freshPage(browser);
  const sizes = new Map();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => sizes.set(urls.get(e.requestId), e.encodedDataLength));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('.dialog button', { timeout: 30000, polling: 5 });
  await page.click('.dialog button');
  await page.waitForFunction(() => Module.page.stats.firstPictureAt > 0, { timeout: 30000, polling: 5 });
  const s = await page.evaluate(() => Module.page.stats);
  await context.close();
  return { askedAt: s.askedAt, titleAt: s.firstPictureAt - (s.answeredAt - s.askedAt), afterAnswer: s.firstPictureAt - s.answeredAt, sizes };
}

async function play(browser, url) {
  const { context, page } = await freshPage(browser);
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

const loadBefore = os.loadavg().map((x) => x.toFixed(2)).join(' ');
const server = await serve();
const browser = await launch();
try {
  const loads = [];
  for (let i = 0; i < LOADS; ++i) loads.push(await startUp(browser, server.url));
  const p = await play(browser, server.url);
  const sizes = [...loads[0].sizes].filter(([u]) => u && u.startsWith(server.url))
    .map(([u, n]) => [u.slice(server.url.length) || 'index.html', n]).sort((a, b) => b[1] - a[1]);
  const total = sizes.reduce((sum, [, n]) => sum + n, 0);
  const titles = loads.map((l) => l.titleAt);
  const asked = loads.map((l) => l.askedAt);
  const afterAnswer = loads.map((l) => l.afterAnswer);
  const row = (figure, measured, target, met) => console.log(`| ${figure} | ${measured} | ${target} | ${met ? 'met' : '**MISSED**'} |`);
  console.log(`Machine: ${os.cpus().length} cores; load average before the run ${loadBefore}; ${new Date().toISOString()}\n`);
  console.log('| Figure | Measured | Target | Verdict |');
  console.log('|---|---|---|---|');
  row(`Navigation to the first title frame, local server, the question's wait taken off (median of ${LOADS})`,
    `${median(titles).toFixed(0)} ms (question shown at ${median(asked).toFixed(0)} ms, title ${median(afterAnswer).toFixed(0)} ms after the answer; runs ${titles.map((t) => t.toFixed(0)).join(', ')})`,
    '< 1000 ms', median(titles) < 1000);
  row(`Main-thread time per pass in play, the game's own work (${p.passes} passes in ${p.seconds.toFixed(1)} s)`,
    `${p.gameMs.toFixed(2)} ms`, '< 2 ms', p.gameMs < 2);
  row('Main-thread time per pass in play, every task of the page (drawing, compositing, events)',
    `${p.taskMs.toFixed(2)} ms`, '(for reference)', true);
  row('Total transfer size', `${(total / 1e6).toFixed(2)} MB: ${sizes.map(([n, b]) => `${n} ${(b / 1e3).toFixed(0)} kB`).join(', ')}`,
    '< 6 MB', total < 6e6);
} finally {
  await browser.close();
  await server.close();
}
