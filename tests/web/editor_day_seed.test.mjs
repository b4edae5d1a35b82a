// The stage editor opens the stage of a day or a seed, made by the prover's
// worker: the bytes of native stagecheck --generate (TOVAK_BUILD_DIR,
// default build/), from editor.html?daily= / ?seed= or the Day or seed
// field, in English and in Japanese; a text that names neither is refused
// with the grid kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openPage, keepShot, sleep, REPO } from './harness.mjs';

const BUILD_DIR = process.env.TOVAK_BUILD_DIR || path.join(REPO, 'build');
const STAGECHECK = path.join(BUILD_DIR, 'stagecheck');
const MAKING_MS = 300000;  // some seconds, many more on a loaded machine

let server, folder;
const browsers = {};

before(async () => {
  assert.ok(existsSync(STAGECHECK), `no native stagecheck at ${STAGECHECK} (set TOVAK_BUILD_DIR)`);
  folder = mkdtempSync(path.join(os.tmpdir(), 'editor-day-seed-'));
  server = await serve({ headers: (name) => (name.endsWith('.css') ? { 'Content-Type': 'text/css' } : {}) });
  browsers.en = await launch({ lang: 'en-US' });
  browsers.ja = await launch({ lang: 'ja' });
});

after(async () => {
  for (const b of Object.values(browsers)) await b.close();
  if (server) await server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// stagecheck --generate's stage file, and its line's phase-0 seconds.
function native(seed) {
  const out = path.join(folder, `${seed}.txt`);
  const said = execFileSync(STAGECHECK, ['--data', REPO, '--generate', seed, '--out', out],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return { bytes: readFileSync(out, 'latin1'), seconds: /proven at every phase \(([\d.]+) s,/.exec(said)[1] };
}

async function onEditor(lang, name, query, body) {
  const { page, errors } = await openPage(browsers[lang], server.url + 'editor.html' + query);
  try {
    await page.waitForFunction(() => window.tovakEditor, { timeout: 20000 });
    await body(page, errors);
  } catch (e) {
    await keepShot(page, 'editor ' + name);
    throw e;
  } finally {
    await page.close();
  }
}

const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));

// Waits until the making has ended (the button is back) and gives the name
// and the bytes of the stage then open.
async function opened(page) {
  const deadline = Date.now() + MAKING_MS;
  await sleep(200);
  while (await page.$eval('#open-day-seed', (b) => b.disabled)) {
    if (Date.now() > deadline) throw new Error(`not made within ${MAKING_MS / 1000} s`);
    await sleep(200);
  }
  return page.evaluate(() => ({ name: window.tovakEditor.name(), bytes: window.tovakEditor.bytes() }));
}

test('editor.html?daily= opens that day\'s stage, the bytes stagecheck --generate writes', async () => {
  const want = native('2026-12-18');
  await onEditor('en', 'daily', '?daily=2026-12-18', async (page, errors) => {
    await page.waitForFunction(() => /^Making the stage of day 2026-12-18: /.test(
      document.getElementById('message').textContent), { timeout: 20000, polling: 50 });
    assert.deepEqual(await opened(page), { name: 'day-2026-12-18.txt', bytes: want.bytes });
    assert.equal(await message(page), 'Opened the stage of day 2026-12-18: clearable without a miss at every ' +
      `turret phase, the machine's best ${want.seconds} s.`);
    assert.equal(await page.$eval('#day-seed', (e) => e.value), '2026-12-18');
    assert.deepEqual(errors, []);
  });
});

test('the Day or seed field opens a seed\'s stage, in Japanese', async () => {
  const want = native('31337');
  await onEditor('ja', 'field', '', async (page, errors) => {
    assert.equal(await page.$eval('label[for=day-seed]', (e) => e.textContent), '日付かシード');
    await page.type('#day-seed', '31337');
    await page.click('#open-day-seed');
    assert.deepEqual(await opened(page), { name: 'seed-31337.txt', bytes: want.bytes });
    assert.equal(await message(page), `シード 31337 のステージを開きました。どの砲台の位相でもミスなしでクリアでき、機械の最短は ${want.seconds} 秒です。`);
    assert.deepEqual(errors, []);
  });
});

test('a text that names no day or seed is refused, the grid kept', async () => {
  await onEditor('en', 'refused', '', async (page) => {
    const before = await page.evaluate(() => window.tovakEditor.bytes());
    for (const text of ['2026-02-30', '1969-12-31', '4294967296', '12a', '']) {
      await page.$eval('#day-seed', (e, t) => { e.value = t; }, text);
      await page.click('#open-day-seed');
      assert.equal(await message(page), `"${text}" is neither a date (YYYY-MM-DD, a real day from 1970) nor a ` +
        'seed (0 to 4294967295). The grid is unchanged.', text);
      assert.equal(await page.evaluate(() => window.tovakEditor.bytes()), before);
    }
  });
  await onEditor('en', 'refused query', '?seed=2026-12-18', async (page) => {
    await sleep(300);
    assert.equal(await message(page), '"2026-12-18" is neither a date (YYYY-MM-DD, a real day from 1970) nor a ' +
      'seed (0 to 4294967295). The grid is unchanged.');
    assert.equal(await page.evaluate(() => window.tovakEditor.name()), 'stage.txt');
  });
});
