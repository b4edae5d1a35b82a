// The page's second visit: a first visit in a fresh profile (the title,
// every sound, the service worker active with the build's files kept),
// then, in the same profile, a new tab through Chromium's emulation of a
// home connection (10 Mbit/s down, 40 ms latency): when the question shows
// after navigation, and the bytes that still came from the network. Also
// what the worker fetched on the first visit beyond the page's own
// requests. Medians of several profiles.
// Usage: node bench/web/second_visit.mjs [--loads N]
// Needs the page built (./web.sh --build) and tests/web's packages (npm ci).
import { serve, launch } from '../../tests/web/harness.mjs';
import { questionShown } from './question_shown.mjs';

const args = process.argv.slice(2);
const LOADS = args.includes('--loads') ? Number(args[args.indexOf('--loads') + 1]) : 5;
const HOME = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 100e6 / 8 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Bytes the server sent, by path, while `body` runs.
async function counted(server, body) {
  const before = new Map(server.sent);
  await body();
  let total = 0;
  for (const [name, n] of server.sent) total += n - (before.get(name) || 0);
  return total;
}

async function once(browser, server) {
  const context = await browser.createBrowserContext();
  try {
    const first = await context.newPage();
    const firstBytes = await counted(server, async () => {
      await first.goto(server.url, { waitUntil: 'load' });
      await first.waitForSelector('.dialog button', { timeout: 30000 });
      await first.click('.dialog button');
      await first.waitForFunction(() => Module.page.stats.soundsReady === Object.keys(Module.soundFiles).length,
        { timeout: 60000, polling: 50 });
      await first.evaluate(() => navigator.serviceWorker.ready);
      // The worker's install finishes before it is active.
    });
    await first.close();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', HOME);
    let shownAt = 0, askedAt = 0;
    const secondBytes = await counted(server, async () => {
      shownAt = await questionShown(page, server.url);
      // The game's code takes the question over once it has started.
      await page.waitForSelector('.dialog button', { timeout: 30000 });
      askedAt = await page.evaluate(() => Module.page.stats.askedAt);
    });
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    await page.close();
    return { firstBytes, secondBytes, shownAt, askedAt, controlled };
  } finally {
    await context.close();
  }
}

const base = await serve();
// The harness's server, with what it sent counted by path.
const { createServer } = await import('node:http');
const sent = new Map();
const proxy = createServer((req, res) => {
  const upstream = new URL(req.url, base.url);
  fetch(upstream).then(async (r) => {
    const bytes = Buffer.from(await r.arrayBuffer());
    sent.set(upstream.pathname, (sent.get(upstream.pathname) || 0) + bytes.length);
    res.writeHead(r.status, { 'Content-Type': r.headers.get('content-type') || 'application/octet-stream' });
    res.end(bytes);
  }, () => { res.writeHead(502); res.end(); });
});
await new Promise((r) => proxy.listen(0, '127.0.0.1', r));
const server = { url: `http://127.0.0.1:${proxy.address().port}/`, sent };

const browser = await launch();
const runs = [];
try {
  for (let i = 0; i < LOADS; ++i) runs.push(await once(browser, server));
} finally {
  await browser.close();
  proxy.close();
  await base.close();
}
const kB = (n) => `${Math.round(n / 1000)} kB`;
console.log(`second visit, controlled by the worker: ${runs.every((r) => r.controlled)}`);
const times = (key) => `median ${Math.round(median(runs.map((r) => r[key])))} ms ` +
  `(${runs.map((r) => Math.round(r[key])).join(', ')})`;
console.log(`question in sight after navigation (10 Mbit/s, 40 ms): ${times('shownAt')}`);
console.log(`the game's code taking the question over: ${times('askedAt')}`);
console.log(`sent on the second visit: median ${kB(median(runs.map((r) => r.secondBytes)))}`);
console.log(`sent on the first visit, page and worker (no HTTP validators on this server): median ${kB(median(runs.map((r) => r.firstBytes)))}`);
