// The start-up question is the page's own: it shows with its words, in its
// face, while the game's code, data and font are still held back on the
// way; the answer given then (and the notice after いいえ) starts the game
// as soon as they come, and a question not answered yet becomes the
// game's where it stands. Settings that keep an answer show no question.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPage, keepShot, sleep } from './harness.mjs';

// What the game needs before its title: none of it reaches the page until
// the test lets it go.
const HELD = /^\/(index\.js|index\.wasm(\.gz)?|index\.data|tovak-gothic\.woff2)$/;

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

// The boxes on the stage: their words, whether their text is drawn in the
// page's own face, and whether the game's code is there.
function boxes(page) {
  return page.evaluate(() => ({
    shown: [...document.querySelectorAll('#stage [role=dialog]')].map((d) => {
      const r = d.getBoundingClientRect();
      return {
        at: [r.left, r.top, r.width, r.height].map(Math.round),
        game: d.classList.contains('dialog'),
        caption: d.querySelector('.caption').textContent,
        text: d.querySelector('p').textContent,
        buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
        visible: r.width > 0 && r.height > 0,
        face: document.fonts.check(`16px TovakPage`, d.textContent) &&
          [...document.fonts].some((f) => f.family === 'TovakPage' && f.status === 'loaded'),
      };
    }),
    code: !!(window.Module && Module.page),
  }));
}

const QUESTION = { caption: '起動オプション', text: 'ウィンドウモードで起動しますか？', buttons: ['はい', 'いいえ'] };
const NOTICE = { caption: '終了方法', text: 'Alt + F4で終了できます。', buttons: ['OK'] };

const cases = [
  { name: 'はい clicked before the code comes: the title in a window',
    answer: async (page) => {
      await page.click('#stage [role=dialog] button[data-answer="1"]');
    },
    full: null },
  { name: 'Escape (いいえ), then the notice and its OK before the code comes: the title in full screen',
    answer: async (page) => {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.querySelector('#stage [role=dialog] button')?.textContent === 'OK',
        { timeout: 5000 });
      const { shown } = await boxes(page);
      assert.deepEqual(shown.map(({ caption, text, buttons }) => ({ caption, text, buttons })), [NOTICE]);
      assert.ok(shown[0].face, 'the notice in the page\'s face');
      await page.click('#stage [role=dialog] button');
    },
    full: 'stage' },
  { name: 'answered after the code comes: the box shown first becomes the game\'s where it stood from the first frame',
    late: true, full: null },
  { name: 'picture = whole-pixels kept: the question on the picture\'s own size, still there when the code comes, where it was',
    settings: 'version = 1\npicture = whole-pixels\n', late: true, stage: [800, 600], full: null },
  { name: 'start = window kept in the settings: no question, the title in a window',
    settings: 'version = 1\nstart = window\n', full: null },
];

for (const c of cases) {
  test(c.name, async () => {
    const { page, errors } = await openPage(browser, 'about:blank');
    try {
      if (c.settings) {
        await page.evaluateOnNewDocument((text) => {
          if (location.protocol === 'http:') localStorage.setItem('tovak-action/config/settings.ini', text);
        }, c.settings);
      }
      // Where the question's box stood in each frame the page drew.
      await page.evaluateOnNewDocument(() => {
        window.boxPlaces = new Set();
        const look = () => {
          const box = document.querySelector('#stage [role=dialog]');
          const r = box && box.getBoundingClientRect();
          if (box) window.boxPlaces.add(JSON.stringify([Math.round(r.left), Math.round(r.top)]));
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      const held = [];
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (HELD.test(new URL(r.url()).pathname)) held.push(r);
        else r.continue();
      });
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => document.fonts.status === 'loaded', { timeout: 5000 });
      await sleep(300);
      const names = held.map((r) => new URL(r.url()).pathname);
      assert.ok(names.includes('/index.data') && names.some((n) => n.startsWith('/index.wasm')),
        `the code and data were asked for and held: ${names}`);
      const first = await boxes(page);
      assert.equal(first.code, false, 'the game\'s code did not run');
      if (c.stage) {
        assert.deepEqual(await page.$eval('#stage', (e) => [e.clientWidth, e.clientHeight]), c.stage);
      }
      if (c.answer || c.late) {
        assert.deepEqual(first.shown.map(({ caption, text, buttons }) => ({ caption, text, buttons })), [QUESTION]);
        assert.ok(first.shown[0].visible && first.shown[0].face, JSON.stringify(first.shown[0]));
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'はい', 'はい has the focus');
        await keepShot(page, `question before the code ${c.name}`);
      } else {
        assert.deepEqual(first.shown, []);
      }
      if (c.answer) {
        await c.answer(page);
        assert.deepEqual((await boxes(page)).shown, [], 'answered, no box is left');
      }
      for (const r of held) await r.continue();
      if (c.late) {
        await page.waitForSelector('.dialog', { timeout: 20000 });
        const { shown } = await boxes(page);
        assert.deepEqual(shown, [{ ...first.shown[0], game: true }], 'the same box, where it was, now the game\'s');
        assert.deepEqual(await page.evaluate(() => [...window.boxPlaces].map(JSON.parse)), [shown[0].at.slice(0, 2)],
          'the box never moved on the way');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'はい', 'はい keeps the focus');
        await page.keyboard.press('Enter');
      }
      await page.waitForFunction(() => window.Module && Module.page && Module.page.stats.firstPictureAt > 0,
        { timeout: 20000, polling: 20 });
      assert.deepEqual((await boxes(page)).shown, [], 'the game asked nothing more');
      assert.equal(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id), c.full);
      assert.deepEqual(errors, []);
    } catch (e) {
      await keepShot(page, `question ${c.name}`);
      throw e;
    } finally {
      await page.close();
    }
  });
}
