// The stage of a day or a seed, made and proven by the prover's worker as
// the game makes it (stagecheck --generate's code), for opening in the
// editor: from the Day or seed field, or editor.html?daily=YYYY-MM-DD
// (today's, by the UTC date, when empty) or ?seed=N.
'use strict';

const PLAYER_SEED_MAX = 4294967295;

function daysInMonth(year, month) {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

function todayUtc() {
  return new Date().toISOString().slice(0, 10);
}

// A typed day or seed: {seed, label, file} to make, or null when it is
// neither a real date from 1970 nor a seed 0 to 4294967295.
function daySeedOf(text) {
  const date = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (date) {
    const year = Number(date[1]), month = Number(date[2]), day = Number(date[3]);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
    return { seed: text, label: T('dayLabel', text), file: `day-${text}.txt` };
  }
  if (!/^\d{1,10}$/.test(text) || Number(text) > PLAYER_SEED_MAX) return null;
  const n = String(Number(text));
  return { seed: n, label: T('seedLabel', n), file: `seed-${n}.txt` };
}

// What the page's query asks for: {text} (a day or seed as typed), {bad}
// (two at once), or {} for neither.
function daySeedFromQuery(search) {
  const query = new URLSearchParams(search);
  const keys = ['daily', 'seed'].filter((k) => query.has(k));
  if (!keys.length) return {};
  if (keys.length > 1 || query.getAll(keys[0]).length > 1) return { bad: search.slice(1) };
  const value = query.get(keys[0]);
  if (keys[0] === 'daily') return /^\d{4}-/.test(value) || value === '' ? { text: value || todayUtc() } : { bad: value };
  // A seed given as ?seed= is a seed, never a date.
  return /^\d+$/.test(value) ? { text: value } : { bad: value };
}

// Makes the stage in a worker of its own: resolves {stage, run, passes}
// or {error}; `onLine` hears each progress line.
function makeDaySeedStage(seed, onLine) {
  return new Promise((resolve) => {
    let worker;
    try {
      worker = new Worker('prover-worker.js');
    } catch (e) {
      resolve({ error: T('proverNoStart') });
      return;
    }
    const done = (answer) => {
      worker.terminate();
      resolve(answer);
    };
    worker.onmessage = (e) => {
      const m = e.data;
      if (m.type === 'making') onLine(m.line);
      else if (m.type === 'made') done(m.ok ? { stage: m.stage, run: m.run, passes: m.passes } : { error: m.why });
    };
    worker.onerror = (e) => {
      e.preventDefault();
      done({ error: e.message || T('proverMissing') });
    };
    worker.postMessage({ type: 'make', id: 1, seed });
  });
}
