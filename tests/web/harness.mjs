// What every browser test needs: the built page served on a free port of
// the loopback, headless Chromium, and a page whose console is recorded.
import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const REPO = path.resolve(HERE, '..', '..');
export const PAGE_DIR = process.env.TOVAK_WEB_DIR || path.join(REPO, 'build-web');
export const SHOTS_DIR = process.env.TOVAK_WEB_SHOTS || path.join(REPO, 'build-web-obj', 'test-shots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png', '.mp3': 'audio/mpeg', '.woff': 'font/woff', '.gz': 'application/gzip',
};

// Serves the page's folder, and the repository's media/ under /repo-media/
// so a test can compare the canvas with a picture. `alter(name, bytes)`
// may change a file on its way out (throwing, the server answers 404), and
// `headers(name)` may give it headers of its own.
export async function serve({ alter, headers } = {}) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://x');
    let name = decodeURIComponent(url.pathname);
    if (name === '/') name = '/index.html';
    const file = name.startsWith('/repo-media/')
      ? path.join(REPO, 'media', path.basename(name))
      : path.join(PAGE_DIR, path.normalize(name).replace(/^([/\\])+/, ''));
    try {
      let bytes = await readFile(file);
      if (alter) bytes = alter(name, bytes);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        ...(headers ? headers(name) : {}) });
      res.end(bytes);
    } catch (e) {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// A 1700 x 1300 screen unless told: full screen holds the picture twice
// over, with bars.
// A Japanese browser unless asked otherwise: the page speaks the game's
// first language there, as the desktop game does in a C locale.
export async function launch({ screen = '1700x1300', lang = 'ja' } = {}) {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1280,1024',
      `--screen-info={${screen}}`, `--lang=${lang}`,
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
    defaultViewport: null,  // the window's own size, so full screen takes the screen
  });
  // Headless Chromium reports en-US whatever --lang says: each page is told.
  browser.tovakLang = lang;
  return browser;
}

// Headless Chromium reports en-US whatever --lang says: the page is told
// the browser's language before its scripts run.
export async function tellLanguage(page, browser) {
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, 'language', { get: () => tag });
    Object.defineProperty(navigator, 'languages', { get: () => [tag] });
  }, browser.tovakLang || 'ja');
}

// A new page with every console error and page error recorded. Its
// requests go past the page's service worker, as on a first visit, unless
// `worker` asks for it: a test of the page itself is not answered by what
// an earlier test left in the worker's cache.
export async function openPage(browser, url, { worker = false } = {}) {
  const page = await browser.newPage();
  if (!worker) await page.setBypassServiceWorker(true);
  await tellLanguage(page, browser);
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

export async function keepShot(page, name) {
  try {
    await mkdir(SHOTS_DIR, { recursive: true });
    const file = path.join(SHOTS_DIR, name.replace(/[^a-z0-9]+/gi, '-') + '.png');
    await page.screenshot({ path: file });
    console.log(`# screenshot kept: ${file}`);
  } catch (e) {
    console.log(`# no screenshot: ${e.message}`);
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` until it holds; fails after `ms` naming what never came.
export async function until(check, what, ms = 60000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`not within ${ms / 1000} s: ${what}`);
    await sleep(100);
  }
}

// Every text the game draws from now on: window.drawn.
export function keepDrawnTexts(page) {
  return page.evaluate(() => {
    window.drawn = [];
    const draw = Module.page.drawText;
    Module.page.drawText = (x, y, text, ...rest) => {
      window.drawn.push(text);
      if (window.drawn.length > 20000) window.drawn.splice(0, 10000);
      return draw(x, y, text, ...rest);
    };
  });
}
