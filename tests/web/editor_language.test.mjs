// The stage editor in the browser's language, chosen as the game's page
// chooses: Japanese for a Japanese browser, English for any other, the
// game's kept Language setting over both. Every word the editor shows
// comes from its two tables, which hold the same names with the same blanks.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPage, keepShot } from './harness.mjs';

const servers = [];
after(async () => { for (const s of servers) await s.close(); });

// What a reader sees: the visible text, the tooltips, and the verdict
// once the prover has answered every phase.
async function shown(page) {
  await page.waitForFunction(() => window.tovakEditor
    && window.tovakEditor.verdict().phases.every((p) => ['ok', 'fail', 'lint', 'error'].includes(p.state)),
  { timeout: 120000 });
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    text: document.body.innerText,
    tips: [...document.querySelectorAll('[title]')].map((e) => e.title),
    phases: [...document.querySelectorAll('#phases li')].map((e) => e.textContent),
    palette: [...document.querySelectorAll('#palette button span:not(.key)')].map((e) => e.textContent),
  }));
}

// Latin words a Japanese reader meets anyway: the game's name, key caps,
// the file's line ends, the link's encoding.
const LATIN_ALLOWED = new Set(['Tovak', 'Action', 'Ctrl', 'Shift', 'KiB']);

const cases = [
  { lang: 'ja', kept: null, want: 'ja', heading: 'ステージエディタ', phase: /^砲台の位相 0：ミスなしでクリアできます：最短 \d+\.\d 秒$/,
    palette: ['空', 'ブロック', 'ゴール'], link: /^共有リンクが壊れています：3 文字目（'\$'）が base64url ではありません。 グリッドはそのままです。$/ },
  { lang: 'en-US', kept: null, want: 'en', heading: 'Stage editor', phase: /^Turret phase 0: clearable without a miss: best \d+\.\d s$/,
    palette: ['Empty', 'Block', 'Goal'], link: /^The shared link is damaged: character 3 \('\$'\) is not base64url\. The grid is unchanged\.$/ },
  { lang: 'en-US', kept: 'ja', want: 'ja', heading: 'ステージエディタ', phase: /^砲台の位相 0：/, palette: ['空', 'ブロック', 'ゴール'],
    link: /^共有リンクが壊れています/ },
  { lang: 'ja', kept: 'en', want: 'en', heading: 'Stage editor', phase: /^Turret phase 0: /, palette: ['Empty', 'Block', 'Goal'],
    link: /^The shared link is damaged/ },
];

for (const c of cases) {
  test(`the editor in a ${c.lang} browser${c.kept ? `, language = ${c.kept} kept` : ''} speaks ${c.want}`, async () => {
    const server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
    servers.push(server);
    const browser = await launch({ lang: c.lang });
    try {
      const { page, errors } = await openPage(browser, server.url + 'editor.html');
      try {
        if (c.kept) {
          await page.evaluate((lang) => localStorage.setItem('tovak-action/config/settings.ini',
            `version = 1\nlanguage = ${lang}\n`), c.kept);
          await page.reload({ waitUntil: 'load' });
        }
        const s = await shown(page);
        assert.equal(s.lang, c.want);
        assert.ok(s.text.includes(c.heading), s.text);
        assert.deepEqual(s.palette.slice(0, 3), c.palette);
        assert.equal(s.phases.length, 3);
        assert.match(s.phases[0], c.phase);
        if (c.want === 'ja') {
          // No English word left on the page or in a tooltip (a file's
          // name is its own).
          const words = (s.title + '\n' + s.text + '\n' + s.tips.join('\n')).replace(/\S+\.txt/g, '')
            .match(/[A-Za-z]{3,}/g) || [];
          assert.deepEqual(words.filter((w) => !LATIN_ALLOWED.has(w)), [], 'English words in the Japanese editor');
        } else {
          assert.doesNotMatch(s.title + s.text + s.tips.join(''), /[\u3040-\u30ff\u4e00-\u9fff]/, 'Japanese in the English editor');
        }
        // A damaged link opened on the page: the editor's own error, in the
        // same language.
        await page.goto(server.url + 'editor.html#s=ab$c', { waitUntil: 'load' });
        await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
        assert.match(await page.$eval('#message', (m) => m.textContent), c.link);
        assert.deepEqual(errors, []);
      } catch (e) {
        await keepShot(page, `editor language ${c.lang} ${c.kept || ''}`);
        throw e;
      }
    } finally {
      await browser.close();
    }
  });
}

test("the editor's two tables hold the same names, none empty, with the same blanks", async () => {
  const server = await serve();
  servers.push(server);
  const browser = await launch({ lang: 'ja' });
  try {
    const { page, errors } = await openPage(browser, server.url + 'editor.html');
    const tables = await page.evaluate(() => Object.fromEntries(Object.entries(EDITOR_TEXTS).map(([lang, t]) =>
      [lang, Object.fromEntries(Object.entries(t).map(([k, v]) => [k, typeof v === 'function'
        ? { blanks: v.length, sample: String(v(...Array.from({ length: v.length }, (_, i) => `<${i}>`))) }
        : { blanks: 0, sample: v }]))])));
    assert.deepEqual(Object.keys(tables.ja).sort(), Object.keys(tables.en).sort());
    for (const name of Object.keys(tables.en)) {
      for (const lang of ['ja', 'en']) {
        const t = tables[lang][name];
        assert.ok(typeof t.sample === 'string' && t.sample.trim() !== '', `${lang}.${name} is empty`);
        for (let i = 0; i < t.blanks; ++i) assert.ok(t.sample.includes(`<${i}>`), `${lang}.${name} drops blank ${i}`);
      }
      assert.equal(tables.ja[name].blanks, tables.en[name].blanks, `${name}: the blanks differ`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
