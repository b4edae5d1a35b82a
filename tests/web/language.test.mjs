// The page in the browser's language: the start-up question and the words
// under the canvas in Japanese for a Japanese browser, in English for any
// other; the settings' Language row, kept in the browser's storage, wins.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPage } from './harness.mjs';

const servers = [];
after(async () => { for (const s of servers) await s.close(); });

async function question(page) {
  await page.waitForSelector('.dialog', { timeout: 20000 });
  return page.$eval('.dialog', (d) => ({
    caption: d.querySelector('.caption').textContent,
    text: d.querySelector('p').textContent,
    buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
  }));
}

// The footer's words a reader sees (the other language's are hidden).
const footerShown = (page) => page.$eval('footer', (f) => f.innerText);

const cases = [
  { lang: 'ja', kept: null, want: { caption: '起動オプション', text: 'ウィンドウモードで起動しますか？', buttons: ['はい', 'いいえ'] },
    footer: 'ステージエディタ', notFooter: 'Stage editor' },
  { lang: 'en-US', kept: null, want: { caption: 'Start-up', text: 'Start in a window?', buttons: ['Yes', 'No'] },
    footer: 'Stage editor', notFooter: 'ステージエディタ' },
  { lang: 'en-US', kept: 'ja', want: { caption: '起動オプション', text: 'ウィンドウモードで起動しますか？', buttons: ['はい', 'いいえ'] },
    footer: 'ステージエディタ', notFooter: 'Stage editor' },
];

for (const c of cases) {
  test(`a ${c.lang} browser${c.kept ? `, language = ${c.kept} kept` : ''}: the question and the page's words`, async () => {
    const server = await serve();
    servers.push(server);
    const browser = await launch({ lang: c.lang });
    try {
      const { page, errors } = await openPage(browser, server.url);
      if (c.kept) {
        await page.evaluate((lang) => localStorage.setItem('tovak-action/config/settings.ini',
          `version = 1\nlanguage = ${lang}\n`), c.kept);
        await page.reload({ waitUntil: 'load' });
      }
      assert.deepEqual(await question(page), c.want);
      const footer = await footerShown(page);
      assert.ok(footer.includes(c.footer), footer);
      assert.ok(!footer.includes(c.notFooter), footer);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}
