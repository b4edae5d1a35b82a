// The stage prover's Web Worker. The page sends
//   {type:'check', id, name, stage, phases, budget}
// (`stage` a string whose char codes are the file's bytes) and gets back,
// in order: {type:'lint', ...}, for each phase {type:'progress', ...}
// messages and one {type:'phase', ...}, then {type:'done', id}. The lines
// are stagecheck's own. A check runs to its end; the page cancels one by
// terminating the worker.
//   {type:'make', id, seed}
// (`seed` a date YYYY-MM-DD or a seed 0 to 4294967295, as stagecheck
// --generate takes it) makes that stage and proves it: {type:'making',
// line} for each of stagecheck's progress lines, one {type:'made', ok, why,
// label, candidate, passes, explored, stage, run} (the stage file's and the
// machine's run's bytes as strings, one char a byte), then {type:'done'}.
'use strict';

importScripts('prover.js');

const DEFAULT_PHASES = [0, 100, 200];
const TURRET_PERIOD = 300;
const MAX_BUDGET = 1000000000;

let prover = null;  // the module's promise; made anew after a failure that killed it
function loadProver() {
  if (!prover) prover = createProver({ onProverMessage: () => {} });
  return prover;
}
// Compiling starts with the worker, so the first check waits less.
loadProver().catch(() => { prover = null; });

// What is wrong with a check message, or ''.
function badCheck(m) {
  if (typeof m.name !== 'string' || !m.name) return 'name: give the stage file\'s name';
  if (typeof m.stage !== 'string') return 'stage: give the file\'s bytes as a string';
  for (let i = 0; i < m.stage.length; ++i) {
    if (m.stage.charCodeAt(i) > 255)
      return `stage: character ${m.stage.charCodeAt(i)} at offset ${i} is not a byte`;
  }
  if (!Array.isArray(m.phases) || !m.phases.length ||
      !m.phases.every((p) => Number.isInteger(p) && p >= 0 && p < TURRET_PERIOD))
    return `phases: give frame counters from 0 to ${TURRET_PERIOD - 1}`;
  if (!Number.isInteger(m.budget) || m.budget < 1 || m.budget > MAX_BUDGET)
    return `budget: give a number of states from 1 to ${MAX_BUDGET}`;
  return '';
}

function failPhase(id, name, phase, why) {
  postMessage({ type: 'phase', id, phase, ok: false, passes: 0, seconds: 0,
    text: `${name} phase ${phase}: FAIL ${why}`, route: [], furthest: { x: 0, y: 0 },
    reason: 'error', why });
}

async function check(request) {
  const m = { ...request };
  if (m.phases === undefined || m.phases === null) m.phases = DEFAULT_PHASES;
  if (m.budget === undefined || m.budget === null) m.budget = 1000000;
  const id = m.id;
  const phases = Array.isArray(m.phases) ? m.phases : [];
  let answered = 0;  // phase messages sent
  const bad = badCheck(m);
  if (bad) {
    for (const phase of phases.length ? phases : [0]) failPhase(id, String(m.name), phase, bad);
    postMessage({ type: 'done', id });
    return;
  }
  const pointers = [];
  let mod = null;
  try {
    mod = await loadProver();
    mod.onProverMessage = (msg) => {
      if (msg.type === 'phase') ++answered;
      postMessage(msg);
    };
    const alloc = (bytes) => {
      const p = mod._malloc(Math.max(bytes, 1));
      if (!p) throw new Error('out of memory');
      pointers.push(p);
      return p;
    };
    const stage = alloc(m.stage.length);
    for (let i = 0; i < m.stage.length; ++i) mod.HEAPU8[stage + i] = m.stage.charCodeAt(i);
    const nameSize = mod.lengthBytesUTF8(m.name) + 1;
    const name = alloc(nameSize);
    mod.stringToUTF8(m.name, name, nameSize);
    const list = alloc(4 * m.phases.length);
    mod.HEAP32.set(m.phases, list >> 2);
    mod._ProverCheck(id, name, stage, m.stage.length, list, m.phases.length, m.budget);
    for (const p of pointers) mod._free(p);
  } catch (e) {
    // An abort (out of memory, a trap) leaves the module unusable: the next
    // check gets a fresh one.
    prover = null;
    const said = String(e && e.message ? e.message : e).replace(/\s*Build with .*$/, '');
    // The module aborts when it cannot grow its memory any further.
    const why = /^Aborted/.test(said) ? `the prover stopped: ${said} (out of memory?)` : `the prover stopped: ${said}`;
    for (const phase of m.phases.slice(answered)) failPhase(id, m.name, phase, why);
  }
  postMessage({ type: 'done', id });
}

const SEED_TEXT = /^(\d{4}-\d{2}-\d{2}|\d{1,10})$/;

function failMake(id, why) {
  postMessage({ type: 'made', id, ok: false, why, label: '', candidate: -1, passes: [0, 0, 0], explored: 0,
    stage: '', run: '' });
}

async function make(m) {
  const id = m.id;
  // The module says what is wrong with a well-formed text; anything else
  // never reaches it.
  if (typeof m.seed !== 'string' || !SEED_TEXT.test(m.seed)) {
    failMake(id, `seed: give a date YYYY-MM-DD or a seed 0 to 4294967295, not ${JSON.stringify(m.seed)}`);
    postMessage({ type: 'done', id });
    return;
  }
  let text = 0, mod = null;
  try {
    mod = await loadProver();
    mod.onProverMessage = (msg) => postMessage(msg);
    text = mod._malloc(m.seed.length + 1);
    if (!text) throw new Error('out of memory');
    mod.stringToUTF8(m.seed, text, m.seed.length + 1);
    mod._ProverMake(id, text, 0);
    mod._free(text);
  } catch (e) {
    prover = null;
    const said = String(e && e.message ? e.message : e).replace(/\s*Build with .*$/, '');
    failMake(id, /^Aborted/.test(said) ? `the prover stopped: ${said} (out of memory?)` : `the prover stopped: ${said}`);
  }
  postMessage({ type: 'done', id });
}

let queue = Promise.resolve();
onmessage = (event) => {
  const m = event.data;
  if (m && m.type === 'check') queue = queue.then(() => check(m));
  else if (m && m.type === 'make') queue = queue.then(() => make(m));
};
