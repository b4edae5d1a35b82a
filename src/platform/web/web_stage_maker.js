/* global Module */
// The stage of a day or a seed in the page. index.html?daily=YYYY-MM-DD
// (today's, by the UTC date, when the value is empty) or ?seed=N plays it
// as the desktop's --daily and --seed do; D on the title plays today's.
// A value that names no day or seed is refused here, in words that say
// which and why, and the game does not start. The stage is made and proven
// by the stage prover's worker (prover-worker.js, the same code as
// stagecheck --generate) while the game shows its making screen; the
// game's C++ reads it through web_stage_maker.cpp.
Module.stageMaker = (function () {
  'use strict';
  const WORKER = 'prover-worker.js';
  const PLAYER_SEED_MAX = 4294967295;
  const SHOWN_VALUE = 40;  // characters of a refused value said back

  let worker = null;
  // Started as the page loads when the query asks for a stage: the prover's
  // code compiles while the start-up question waits for its answer.
  let spare = null;
  let asked = 0;  // the id of the latest request
  let state = 0;  // 0 working, 1 made, -1 failed
  let line = '';
  let stage = null;
  let run = null;
  // For tests and the benchmark: when the latest making started and ended,
  // and what the worker said of it.
  const stats = { seed: '', startedAt: 0, madeAt: 0, candidate: -1, passes: [], explored: 0, label: '' };

  function daysIn(year, month) {
    if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
    return [4, 6, 9, 11].includes(month) ? 30 : 31;
  }

  // What is wrong with a date, or ''.
  function badDate(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
    if (!m) return 'is not a date YYYY-MM-DD';
    const year = Number(m[1]), month = Number(m[2]), day = Number(m[3]);
    if (year < 1970) return 'is before 1970, the first day with a stage';
    if (month < 1 || month > 12) return `has no month ${m[2]}`;
    if (day < 1 || day > daysIn(year, month)) return `is not a day of ${m[1]}-${m[2]}`;
    return '';
  }

  function badSeed(text) {
    if (!/^\d{1,10}$/.test(text) || Number(text) > PLAYER_SEED_MAX) return `is not a seed (0 to ${PLAYER_SEED_MAX})`;
    return '';
  }

  function today() {
    return new Date().toISOString().slice(0, 10);
  }

  function shown(text) {
    return text.length > SHOWN_VALUE ? text.slice(0, SHOWN_VALUE) + '…' : text;
  }

  // The game's arguments for the page's query, or why it names no stage.
  function fromQuery(search) {
    const query = new URLSearchParams(search);
    const keys = ['daily', 'seed'].filter((k) => query.has(k));
    if (!keys.length) return { args: null, why: '' };
    if (keys.length > 1 || query.getAll(keys[0]).length > 1)
      return { args: null, why: '?daily= and ?seed=: one stage of a day or a seed at a time' };
    const key = keys[0];
    let value = query.get(key);
    if (key === 'daily' && value === '') value = today();
    const bad = key === 'daily' ? badDate(value) : badSeed(value);
    if (bad) return { args: null, why: `?${key}=${shown(value)}: ${bad}` };
    return { args: ['--' + key, value], why: '' };
  }

  function finish(m) {
    stats.madeAt = performance.now();
    stats.candidate = m.candidate;
    stats.passes = m.passes;
    stats.explored = m.explored;
    stats.label = m.label;
    if (m.ok) {
      state = 1;
      stage = m.stage;
      run = m.run;
    } else {
      state = -1;
      line = m.why;
    }
    // The worker's memory goes with it; another making starts a fresh one.
    stop();
  }

  // Starts making a stage: '' or why it cannot start.
  function start(seedText) {
    stop();
    try {
      worker = spare || new Worker(WORKER);
      spare = null;
    } catch (e) {
      return `the page cannot start its stage prover (${e.message})`;
    }
    const id = ++asked;
    state = 0;
    line = seedText;
    stage = run = null;
    Object.assign(stats, { seed: seedText, startedAt: performance.now(), madeAt: 0, candidate: -1, passes: [],
      explored: 0, label: '' });
    worker.onmessage = (e) => {
      const m = e.data;
      if (!m || m.id !== id || state !== 0) return;
      if (m.type === 'making') line = m.line;
      else if (m.type === 'made') finish(m);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      if (state !== 0) return;
      state = -1;
      line = `the stage prover stopped: ${e.message || 'its script did not load (' + WORKER + ')'}`;
      stop();
    };
    worker.postMessage({ type: 'make', id, seed: seedText });
    return '';
  }

  function stop() {
    if (worker) worker.terminate();
    worker = null;
  }

  const wanted = fromQuery(location.search);
  if (wanted.why) {
    Module.noInitialRun = true;
    Module.printErr('tovak-action: ' + wanted.why);
  } else if (wanted.args) {
    Module.arguments = (Module.arguments || []).concat(wanted.args);
    try {
      spare = new Worker(WORKER);
    } catch (e) {
      spare = null;  // start() tries again, and says why it cannot
    }
  }

  return {
    start, stop, stats, fromQuery,
    state: () => state,
    line: () => line,
    // 0 the stage file, 1 the machine's run: one char a byte, or null.
    made: (which) => (state === 1 ? (which === 0 ? stage : run) : null),
  };
})();
