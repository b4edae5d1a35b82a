// The editor's page: the palette, the grid on a canvas and its mouse and
// keys, the buttons, and playing the stage in the game's page.
'use strict';

// Each byte with its name (in texts.js) and the picture the game draws for it; a spawn
// marker shows the first frame of its enemy's strip.
const TILES = [
  { ch: '0', name: 'tileEmpty', picture: 'back.png' },
  { ch: '1', name: 'tileBlock', picture: 'block1.png' },
  { ch: '2', name: 'tileGoal', picture: 'goal.png' },
  { ch: '3', name: 'tileBlock2', picture: 'block2.png' },
  { ch: '4', name: 'tileClock', picture: 'clock.png' },
  { ch: '5', name: 'tileWalker', picture: 'chara02.png', enemy: true },
  { ch: '6', name: 'tileTurret', picture: 'chara03.png', enemy: true },
  { ch: '7', name: 'tileWalkingTurret', picture: 'chara04.png', enemy: true },
  { ch: '8', name: 'tileTrap', picture: 'block3.png', enemy: true },
  { ch: '9', name: 'tileBullet', picture: 'gun1.png', enemy: true },
];
const PLAYER_PICTURE = 'chara01.png';
const ROUTE_COLOURS = ['#ffd34d', '#4dd2ff', '#ff7ad9'];
const NEW_LENGTH = 20;
const SHIPPED_STAGES = 10;
const CHECK_DELAY_MS = 300;

function $(id) { return document.getElementById(id); }

function loadPicture(name) {
  return new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => resolve(null);
    img.src = 'editor/media/' + name;
  });
}

function startEditor(pictures) {
  const ed = {
    history: makeHistory(newStage(NEW_LENGTH)),
    name: 'stage.txt',
    tile: '1',
    size: 40,          // pixels per tile on screen
    stroke: null,      // rows being painted by the current drag
    verdict: emptyVerdict(),
    checkTimer: 0,
  };
  const canvas = $('grid');
  const ctx = canvas.getContext('2d');
  // Progress only changes the figures under the grid: redrawing the grid
  // for it, several times a second from three workers, kept the page busy.
  const prover = makeProver((v, type) => {
    ed.verdict = v;
    showVerdict();
    if (type !== 'progress') draw();
  });

  const rows = () => ed.stroke || ed.history.rows;

  function say(text, kind) {
    const m = $('message');
    m.textContent = text || '';
    m.className = kind || '';
    m.hidden = !text;
  }

  // ---- drawing --------------------------------------------------------
  function drawCell(ch, x, y, s) {
    ctx.drawImage(pictures['0'], 0, 0, 50, 50, x, y, s, s);
    if (ch === '0') return;
    const p = pictures[ch];
    if (p) ctx.drawImage(p, 0, 0, 50, 50, x, y, s, s);
    else {
      ctx.fillStyle = '#f0f';
      ctx.fillRect(x, y, s, s);
    }
  }

  function bestPhase() {
    let best = null;
    ed.verdict.phases.forEach((p, i) => {
      if (p.state === 'ok' && p.route && (!best || p.seconds < best.p.seconds)) best = { p, i };
    });
    return best;
  }

  // Only the columns in view are drawn (a long stage has ten times more);
  // scrolling draws the ones it brings in.
  function draw() {
    const r = rows();
    const s = ed.size;
    const length = r[0].length;
    if (canvas.width !== length * s || canvas.height !== ROWS * s) {
      canvas.width = length * s;
      canvas.height = ROWS * s;
    }
    const box = $('grid-box');
    const from = Math.max(0, Math.floor(box.scrollLeft / s) - 1);
    const to = Math.min(length, Math.ceil((box.scrollLeft + box.clientWidth) / s) + 1);
    ctx.save();
    ctx.beginPath();
    ctx.rect(from * s, 0, (to - from) * s, ROWS * s);
    ctx.clip();
    ctx.imageSmoothingEnabled = s < 50;
    for (let row = 0; row < ROWS; ++row) {
      for (let c = from; c < to; ++c) drawCell(r[row][c], c * s, row * s, s);
    }
    // Spawn markers stay invisible in play: a corner tag tells them apart.
    ctx.font = `bold ${Math.max(9, s / 4)}px sans-serif`;
    ctx.textBaseline = 'top';
    for (let row = 0; row < ROWS; ++row) {
      for (let c = from; c < to; ++c) {
        if (r[row][c] > '4') {
          ctx.fillStyle = '#000b';
          ctx.fillRect(c * s, row * s, s / 3.2, s / 3.2);
          ctx.fillStyle = '#ffd34d';
          ctx.fillText(r[row][c], c * s + 2, row * s + 1);
        }
      }
    }
    ctx.strokeStyle = '#ffffff22';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let c = Math.max(1, from); c < to; ++c) { ctx.moveTo(c * s + 0.5, 0); ctx.lineTo(c * s + 0.5, ROWS * s); }
    for (let row = 1; row < ROWS; ++row) { ctx.moveTo(from * s, row * s + 0.5); ctx.lineTo(to * s, row * s + 0.5); }
    ctx.stroke();
    // Where goal tiles may stand.
    const goalX = Math.max(0, length - GOAL_ZONE) * s;
    ctx.save();
    ctx.setLineDash([8, 6]);
    ctx.strokeStyle = '#ffd34d';
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.moveTo(goalX + 1, 0);
    ctx.lineTo(goalX + 1, ROWS * s);
    ctx.stroke();
    ctx.restore();
    // The player's start.
    const sx = START_COLUMN * s, sy = START_ROW * s;
    ctx.globalAlpha = 0.75;
    if (pictures.player) ctx.drawImage(pictures.player, 0, 0, 50, 50, sx, sy, s, s);
    ctx.globalAlpha = 1;
    ctx.strokeStyle = '#4dff88';
    ctx.lineWidth = 2;
    ctx.strokeRect(sx + 1, sy + 1, s - 2, s - 2);
    ctx.fillStyle = '#4dff88';
    ctx.font = `bold ${Math.max(9, s / 4.5)}px sans-serif`;
    ctx.textBaseline = 'bottom';
    ctx.fillText(T('start'), sx + 2, sy - 1);
    drawVerdict(s);
    ctx.restore();
    noteView();
  }

  // Which columns the box shows, for stages wider than the window.
  function noteView() {
    const box = $('grid-box');
    const length = rows()[0].length;
    const first = Math.floor(box.scrollLeft / ed.size) + 1;
    const last = Math.min(length, Math.floor((box.scrollLeft + box.clientWidth) / ed.size));
    $('view-note').textContent = last < length || first > 1
      ? T('columnsShown', first, last, length)
      : T('allColumnsShown', length);
  }

  function drawVerdict(s) {
    const k = s / 50;
    const lint = ed.verdict.lint;
    const tag = $('lint-tag');
    if (lint && !lint.ok && lint.line > 0 && lint.column > 0 && !ed.stroke) {
      const x = (lint.column - 1) * s, y = (lint.line - 1) * s;
      ctx.strokeStyle = '#ff2040';
      ctx.lineWidth = 4;
      ctx.strokeRect(x + 2, y + 2, s - 4, s - 4);
      tag.textContent = lint.message;
      tag.hidden = false;
      const left = x + s + 6;
      tag.style.left = left + 'px';
      tag.style.top = Math.max(0, Math.min(y + s / 2 - 12, ROWS * s - 28)) + 'px';
      // Beside the cell, on whichever side has room.
      if (left + tag.offsetWidth > canvas.width) tag.style.left = Math.max(0, x - tag.offsetWidth - 6) + 'px';
    } else {
      tag.hidden = true;
    }
    if (ed.stroke) return;
    const best = bestPhase();
    if (best) {
      ctx.strokeStyle = ROUTE_COLOURS[best.i];
      ctx.lineWidth = 3;
      ctx.lineJoin = 'round';
      ctx.beginPath();
      best.p.route.forEach((pt, n) => {
        const x = (pt[0] + 25) * k, y = (pt[1] + 25) * k;
        if (n === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
      });
      ctx.stroke();
    }
    ed.verdict.phases.forEach((p, i) => {
      if (p.state !== 'fail' || !p.furthest) return;
      const x = (p.furthest.x + 25) * k, y = (p.furthest.y + 25) * k;
      ctx.strokeStyle = '#ff2040';
      ctx.lineWidth = 3;
      ctx.beginPath();
      ctx.arc(x, y, s * 0.42, 0, 2 * Math.PI);
      ctx.moveTo(x - s * 0.25, y - s * 0.25); ctx.lineTo(x + s * 0.25, y + s * 0.25);
      ctx.moveTo(x + s * 0.25, y - s * 0.25); ctx.lineTo(x - s * 0.25, y + s * 0.25);
      ctx.stroke();
    });
  }

  function showVerdict() {
    const v = ed.verdict;
    const lintLine = $('lint-line');
    if (v.lint && !v.lint.ok) {
      lintLine.textContent = T('notPlayable', v.lint.message);
      lintLine.className = 'bad';
    } else if (v.lint && v.lint.ok) {
      lintLine.textContent = T('stageValid');
      lintLine.className = '';
    } else {
      lintLine.textContent = '';
    }
    const list = $('phases');
    list.textContent = '';
    const best = bestPhase();
    v.phases.forEach((p, i) => {
      const li = document.createElement('li');
      li.className = p.state;
      li.dataset.phase = p.phase;
      const sw = document.createElement('span');
      sw.className = 'swatch';
      sw.style.background = best && best.i === i ? ROUTE_COLOURS[i] : 'transparent';
      li.append(sw, T('phaseLine', p.phase, phaseWords(p)));
      // The command-line prover's own line, as stagecheck prints it (in
      // English for the scripts that read it): a tooltip for those who
      // compare the two, left out where the editor speaks Japanese.
      if (p.text && EDITOR_LANGUAGE === 'en') li.title = p.text;
      list.append(li);
    });
    $('stage-name').textContent = '– ' + ed.name;
  }

  // ---- changes --------------------------------------------------------
  function changed() {
    $('undo').disabled = ed.history.undo.length === 0;
    $('redo').disabled = ed.history.redo.length === 0;
    $('length').value = ed.history.rows[0].length;
    prover.cancel();
    ed.verdict = emptyVerdict();
    showVerdict();
    draw();
    clearTimeout(ed.checkTimer);
    ed.checkTimer = setTimeout(() => prover.check(stageBytes(ed.history.rows), ed.name), CHECK_DELAY_MS);
  }

  function apply(next) {
    if (commit(ed.history, next)) changed();
  }

  function open(parsedRows, name) {
    ed.name = name;
    commit(ed.history, parsedRows);
    changed();
  }

  // ---- the grid's mouse -----------------------------------------------
  function cellAt(e) {
    const box = canvas.getBoundingClientRect();
    const c = Math.floor((e.clientX - box.left) / ed.size);
    const row = Math.floor((e.clientY - box.top) / ed.size);
    if (row < 0 || row >= ROWS || c < 0 || c >= rows()[0].length) return null;
    return { row, c };
  }

  let strokeTile = null;
  let panFrom = null;
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', (e) => {
    if (e.button === 1) {
      panFrom = { x: e.clientX, scroll: $('grid-box').scrollLeft };
      e.preventDefault();
      return;
    }
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    strokeTile = e.button === 2 ? '0' : ed.tile;
    ed.stroke = ed.history.rows;
    paintAt(e);
  });
  function paintAt(e) {
    const cell = cellAt(e);
    if (!cell) return;
    const next = paintRows(ed.stroke, cell.row, cell.c, strokeTile);
    if (next !== ed.stroke) {
      ed.stroke = next;
      draw();
    }
  }
  window.addEventListener('mousemove', (e) => {
    if (panFrom) $('grid-box').scrollLeft = panFrom.scroll - (e.clientX - panFrom.x);
    else if (ed.stroke) paintAt(e);
  });
  window.addEventListener('mouseup', () => {
    panFrom = null;
    if (!ed.stroke) return;
    const next = ed.stroke;
    ed.stroke = null;
    if (commit(ed.history, next)) changed();
    else draw();
  });

  // ---- palette --------------------------------------------------------
  function choose(ch) {
    ed.tile = ch;
    for (const b of $('palette').children) b.classList.toggle('chosen', b.dataset.tile === ch);
  }
  for (const t of TILES) {
    const b = document.createElement('button');
    b.dataset.tile = t.ch;
    b.title = T(t.enemy ? 'tileEnemyTip' : 'tileTip', T(t.name), t.ch);
    const icon = document.createElement('canvas');
    icon.width = icon.height = 50;
    const ic = icon.getContext('2d');
    ic.drawImage(pictures['0'], 0, 0);
    if (t.ch !== '0' && pictures[t.ch]) ic.drawImage(pictures[t.ch], 0, 0, 50, 50, 0, 0, 50, 50);
    const label = document.createElement('span');
    label.textContent = T(t.name);
    const key = document.createElement('span');
    key.className = 'key';
    key.textContent = t.ch;
    b.append(icon, label, key);
    b.addEventListener('click', () => choose(t.ch));
    $('palette').append(b);
  }
  choose('1');

  // ---- buttons and keys -----------------------------------------------
  function doUndo() { if (undo(ed.history)) changed(); }
  function doRedo() { if (redo(ed.history)) changed(); }
  $('undo').addEventListener('click', doUndo);
  $('redo').addEventListener('click', doRedo);
  $('new').addEventListener('click', () => { say(''); open(newStage(NEW_LENGTH), 'stage.txt'); });

  function setLength() {
    const text = $('length').value.trim();
    const n = Number(text);
    if (!/^\d+$/.test(text) || n < 1 || n > MAX_COLUMNS) {
      say(T('lengthBad', MAX_COLUMNS));
      $('length').value = ed.history.rows[0].length;
      return;
    }
    say('');
    apply(resizeRows(ed.history.rows, n));
  }
  $('set-length').addEventListener('click', setLength);
  $('length').addEventListener('keydown', (e) => { if (e.key === 'Enter') setLength(); });

  for (let i = 1; i <= SHIPPED_STAGES; ++i) {
    const o = document.createElement('option');
    o.value = `stage${i}.txt`;
    o.textContent = T('shippedStage', i);
    $('shipped').append(o);
  }
  $('shipped').addEventListener('change', async () => {
    const name = $('shipped').value;
    $('shipped').value = '';
    if (!name) return;
    try {
      const parsed = parseStage(await fetchStage('editor/stages/' + name));
      if (parsed.error) say(`${name}: ${parsed.error}`);
      else { say(''); open(parsed.rows, name); }
    } catch (e) {
      say(T('fetchFailed', name, e.message));
    }
  });

  async function openFile(file) {
    const got = await readLocalFile(file);
    if (got.error) say(T('notOpened', got.error));
    else { say(''); open(got.rows, file.name); }
  }
  $('file').addEventListener('change', () => {
    const f = $('file').files[0];
    $('file').value = '';
    if (f) openFile(f);
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const f = e.dataTransfer && e.dataTransfer.files[0];
    if (f) openFile(f);
  });

  $('download').addEventListener('click', () => downloadStage(ed.history.rows, ed.name));

  $('share').addEventListener('click', async () => {
    const link = location.href.replace(/#.*$/, '') + (await shareFragment(ed.history.rows));
    $('share-box').hidden = false;
    $('share-link').value = link;
    $('share-link').select();
    try {
      await navigator.clipboard.writeText(link);
      $('share-note').textContent = T('copied', link.length);
    } catch (e) {
      $('share-note').textContent = T('copyYourself', link.length);
    }
  });

  // ---- a day's or a seed's stage ----------------------------------------
  async function openDaySeed(text) {
    const wanted = daySeedOf(text.trim());
    if (!wanted) {
      say(T('daySeedBad', text));
      return;
    }
    const button = $('open-day-seed');
    button.disabled = true;
    say(T('daySeedMaking', wanted.label, '…'), 'info');
    const got = await makeDaySeedStage(wanted.seed, (line) => say(T('daySeedMaking', wanted.label, line), 'info'));
    button.disabled = false;
    const parsed = got.error ? { error: got.error } : parseStage(got.stage);
    if (parsed.error) {
      say(T('daySeedFailed', wanted.label, parsed.error));
      return;
    }
    open(parsed.rows, wanted.file);
    say(T('daySeedMade', wanted.label, (got.passes[0] / 30).toFixed(1)), 'info');
  }
  $('open-day-seed').addEventListener('click', () => openDaySeed($('day-seed').value));
  $('day-seed').addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !$('open-day-seed').disabled) openDaySeed($('day-seed').value);
  });

  async function openFragment(fresh) {
    const got = await stageFromFragment(location.hash);
    if (got.error) say(got.error + ' ' + T(fresh ? 'newShownInstead' : 'gridUnchanged'));
    else if (got.rows) { say(T('openedFromLink'), 'info'); open(got.rows, 'shared.txt'); }
  }
  window.addEventListener('hashchange', () => openFragment(false));

  let scrollDraw = 0;
  $('grid-box').addEventListener('scroll', () => {
    noteView();
    if (!scrollDraw) scrollDraw = requestAnimationFrame(() => { scrollDraw = 0; draw(); });
  });
  function scrollBy(dx) { $('grid-box').scrollLeft += dx; }
  document.addEventListener('keydown', (e) => {
    const typing = e.target.matches && e.target.matches('input, select, textarea');
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (ctrl && key === 'z' && !e.shiftKey && !typing) { e.preventDefault(); doUndo(); return; }
    if (ctrl && (key === 'y' || (key === 'z' && e.shiftKey)) && !typing) { e.preventDefault(); doRedo(); return; }
    if (typing || ctrl || e.altKey || !$('play-layer').hidden) return;
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault();
      const step = e.shiftKey ? $('grid-box').clientWidth * 0.8 : ed.size;
      scrollBy(e.key === 'ArrowRight' ? step : -step);
    } else if (e.key === 'Home') scrollBy(-1e6);
    else if (e.key === 'End') scrollBy(1e6);
    else if (/^[0-9]$/.test(e.key)) choose(e.key);
  });

  // ---- playing --------------------------------------------------------
  const ENDINGS = { clear: 'endClear', 'game-over': 'endGameOver', escape: 'endEscape' };
  function closePlay(why) {
    const frame = $('play-frame');
    frame.src = 'about:blank';
    $('play-layer').hidden = true;
    if (why) {
      const t = $('toast');
      t.textContent = ENDINGS[why] ? T(ENDINGS[why]) : why;
      t.style.background = why === 'clear' ? '#2f7d4f' : '#6b2430';
      t.hidden = false;
      setTimeout(() => { t.hidden = true; }, 1800);
    }
    canvas.focus();
  }
  $('play').addEventListener('click', () => {
    sessionStorage.setItem('tovak-editor-stage', stageBytes(ed.history.rows));
    const frame = $('play-frame');
    $('play-layer').hidden = false;
    frame.onload = () => frame.contentWindow && frame.focus();
    frame.src = 'index.html?stage=editor';
    frame.focus();
  });
  $('play-close').addEventListener('click', () => closePlay(null));
  window.addEventListener('message', (e) => {
    const d = e.data;
    if (e.source !== $('play-frame').contentWindow || !d || d.tovak !== 'stage-ended') return;
    closePlay(d.why);
  });

  // ---- size -----------------------------------------------------------
  function fit() {
    const free = window.innerHeight - 360;
    const size = Math.max(20, Math.min(50, Math.floor(free / ROWS)));
    if (size !== ed.size) {
      const box = $('grid-box');
      const column = box.scrollLeft / ed.size;
      ed.size = size;
      draw();
      box.scrollLeft = column * size;
    }
  }
  window.addEventListener('resize', fit);

  // Read-only view for the page's tests.
  window.tovakEditor = {
    rows: () => ed.history.rows.slice(),
    bytes: () => stageBytes(ed.history.rows),
    verdict: () => JSON.parse(JSON.stringify(ed.verdict)),
    tileSize: () => ed.size,
    undoDepth: () => ed.history.undo.length,
    name: () => ed.name,
  };

  fit();
  changed();
  if (location.hash) openFragment(true);
  const asked = daySeedFromQuery(location.search);
  if (asked.bad !== undefined) say(T('daySeedBad', asked.bad));
  else if (asked.text) {
    $('day-seed').value = asked.text;
    openDaySeed(asked.text);
  }
}

(async function main() {
  translatePage();
  const pictures = {};
  const loaded = await Promise.all(TILES.map((t) => loadPicture(t.picture)).concat([loadPicture(PLAYER_PICTURE)]));
  TILES.forEach((t, i) => { pictures[t.ch] = loaded[i]; });
  pictures.player = loaded[TILES.length];
  if (!pictures['0']) {
    const blank = document.createElement('canvas');
    blank.width = blank.height = 50;
    pictures['0'] = blank;
  }
  startEditor(pictures);
})();
