// The live verdict: the stage's bytes go to the prover's Web Worker, one
// worker per turret phase, as many side by side as leave a core to the
// page (searches on every core starved the painting). A new edit ends the
// running search and starts a fresh one.
'use strict';

const PHASES = [0, 100, 200];
const WORKER_URL = 'prover-worker.js';
const WORKERS_AT_ONCE = Math.max(1, Math.min(PHASES.length, (navigator.hardwareConcurrency || 2) - 1));

// The state shown: lint {ok, message, line, column}; phases[i] {phase,
// state: 'searching' | 'ok' | 'fail' | 'error', explored, budget, seconds,
// route, furthest, reason, text}.
function emptyVerdict() {
  return {
    lint: null,
    phases: PHASES.map((phase) => ({ phase, state: 'waiting', explored: 0, budget: 0 })),
  };
}

function makeProver(onChange) {
  const prover = { workers: [], queue: [], id: 0, verdict: emptyVerdict() };

  function stop() {
    for (const w of prover.workers) if (w) w.terminate();
    prover.workers = [];
    prover.queue = [];
  }

  // Starts the next waiting phase when fewer than WORKERS_AT_ONCE run.
  function startNext() {
    while (prover.queue.length && prover.workers.filter((w) => w).length < WORKERS_AT_ONCE) {
      prover.queue.shift()();
    }
  }

  function finished(index) {
    if (prover.workers[index]) prover.workers[index].terminate();
    prover.workers[index] = null;
    startNext();
  }

  function receive(index, id, msg) {
    if (id !== prover.id) return;  // from a search already given up
    const v = prover.verdict;
    const p = v.phases[index];
    if (msg.type === 'lint') {
      if (!v.lint || !msg.ok) v.lint = { ok: msg.ok, message: msg.message, line: msg.line, column: msg.column };
      if (!msg.ok) {
        stop();
        for (const q of v.phases) q.state = 'lint';
      }
    } else if (msg.type === 'progress') {
      p.explored = msg.explored;
      p.budget = msg.budget;
    } else if (msg.type === 'phase') {
      Object.assign(p, {
        state: msg.ok ? 'ok' : msg.reason === 'lint' ? 'lint' : 'fail',
        passes: msg.passes, seconds: msg.seconds, text: msg.text, route: msg.route,
        furthest: msg.furthest, reason: msg.reason, why: msg.why,
      });
    } else if (msg.type === 'done') {
      if (p.state === 'searching') p.state = 'error';
      finished(index);
    }
    onChange(v, msg.type);
  }

  prover.check = (bytes, name) => {
    stop();
    const id = ++prover.id;
    prover.verdict = emptyVerdict();
    PHASES.forEach((phase, index) => prover.queue.push(() => {
      let worker;
      try {
        worker = new Worker(WORKER_URL);
      } catch (e) {
        prover.verdict.phases[index].state = 'error';
        prover.verdict.phases[index].why = T('proverNoStart');
        onChange(prover.verdict);
        return;
      }
      prover.workers[index] = worker;
      prover.verdict.phases[index].state = 'searching';
      worker.onmessage = (e) => receive(index, id, e.data || {});
      worker.onerror = (e) => {
        e.preventDefault();
        if (id !== prover.id) return;
        const p = prover.verdict.phases[index];
        if (p.state === 'searching') {
          p.state = 'error';
          p.why = T('proverMissing');
        }
        onChange(prover.verdict);
        finished(index);
      };
      worker.postMessage({ type: 'check', id, name, stage: bytes, phases: [phase] });
    }));
    startNext();
    onChange(prover.verdict);
  };

  prover.cancel = () => {
    stop();
    ++prover.id;
  };
  return prover;
}

// Each reason the prover gives, by its name in texts.js.
const REASONS = {
  budget: 'reasonBudget',
  blocked: 'reasonBlocked',
  lint: 'reasonLint',
  error: 'reasonError',
};

// 1234567 as "1,234,567". Not toLocaleString: its first call loads the
// locale's data, a stall of a tenth of a second or more in the middle of
// painting.
function grouped(n) {
  return String(Math.floor(n)).replace(/\B(?=(\d{3})+$)/g, ',');
}

// One line of words for a phase.
function phaseWords(p) {
  switch (p.state) {
    case 'waiting': return T('waiting');
    case 'searching': {
      if (!(p.explored > 0)) return T('searching');
      const states = T('searchingStates', grouped(p.explored));
      if (!(p.budget > 0)) return states;
      return states + T('ofBudget', ((100 * p.explored) / p.budget).toFixed(1));
    }
    case 'ok': return T('clearable', Number(p.seconds).toFixed(1));
    case 'fail': {
      const where = p.furthest ? T('gotNoFurther', Math.floor(p.furthest.x / 50) + 1) : '';
      return T('noClear', (REASONS[p.reason] ? T(REASONS[p.reason]) : p.why || p.reason) + where);
    }
    case 'lint': return T('notSearched');
    default: return p.why || T('proverFailed');
  }
}
