// The stage prover in the page against native stagecheck, stage by stage:
// each shipped stage at turret phase 0, proven by native `stagecheck
// --jobs 1 --phases 1` (the process's wall time) and by the prover's Web
// Worker in headless Chromium (the proof and its replay, timed inside the
// worker, and the worker's whole time from a fresh start to its 'done').
// The lines must agree; a stage whose lines differ is marked.
// Usage: node bench/web/prover.mjs [--stages 1,2,...]
// Needs the page built (./web.sh --build), the native build
// (TOVAK_BUILD_DIR, default build/) and tests/web's packages (npm ci).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, REPO, PAGE_DIR } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--stages');
const STAGES = at >= 0 ? args[at + 1].split(',').map(Number) : [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
const STAGECHECK = path.join(process.env.TOVAK_BUILD_DIR || path.join(REPO, 'build'), 'stagecheck');

function native(file) {
  const started = process.hrtime.bigint();
  let out;
  try {
    out = execFileSync(STAGECHECK, ['--data', REPO, '--jobs', '1', '--phases', '1', file], { encoding: 'latin1' });
  } catch (e) {
    out = e.stdout;
  }
  return { seconds: Number(process.hrtime.bigint() - started) / 1e9, line: out.split('\n')[0] };
}

async function inWorker(page, name, stage) {
  return page.evaluate((req) => new Promise((resolve) => {
    const started = performance.now();
    const worker = new Worker('prover-worker.js');
    let result = null;
    worker.onmessage = (e) => {
      if (e.data.type === 'phase') result = e.data;
      if (e.data.type === 'done') {
        worker.terminate();
        resolve({ line: result.text, proof: result.elapsed, whole: (performance.now() - started) / 1000 });
      }
    };
    worker.postMessage(req);
  }), { type: 'check', id: 1, name, stage, phases: [0] });
}

const server = await serve();
const browser = await launch();
const page = await browser.newPage();
await page.goto(server.url + 'prover-worker.js');
console.log(`# ${os.cpus()[0].model}, ${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)}; page ${PAGE_DIR}`);
console.log('| stage | result | native s | wasm proof s | wasm worker s | proof / native |');
console.log('|---|---|---:|---:|---:|---:|');
for (const n of STAGES) {
  const name = `stage${n}.txt`;
  const file = path.join(REPO, 'MapData', name);
  const nat = native(file);
  const web = await inWorker(page, name, readFileSync(file).toString('latin1'));
  const same = web.line === nat.line ? '' : ` **differs: ${web.line}**`;
  console.log(`| ${name} | ${nat.line.replace(/^.*?: /, '')}${same} | ${nat.seconds.toFixed(2)} | ` +
    `${web.proof.toFixed(2)} | ${web.whole.toFixed(2)} | ${(web.proof / nat.seconds).toFixed(2)} |`);
}
await browser.close();
await server.close();
