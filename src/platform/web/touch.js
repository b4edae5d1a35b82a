// Touch controls: a pad drawn over the page for a player with only a
// finger. The page loads this file at the first touch, so a keyboard
// player never fetches it. Every control holds the default key of the
// game input it names in a key table of its own, which the game takes as
// that input whatever the player bound to it (and as that key in its
// menus), so a run played by touch is an ordinary run. Shown from a touch;
// hidden at the next key or pad press.
(function () {
  'use strict';
  const page = Module.page;
  const stage = document.getElementById('stage');
  const display = document.getElementById('display');
  // Kept in the page's storage beside the player's files, not in the
  // game's settings file, which the desktop game reads and writes whole.
  const STORE = 'tovak-action/page/touch-controls';
  const SIZE_RANGE = [50, 150];
  const OPACITY_RANGE = [20, 100];
  const DEFAULTS = { size: 100, opacity: 50 };
  // A control's side, as a part of the screen's short side at 100 %: a
  // thumb's width on a phone, a little less than a third of a tablet's pad.
  const UNIT = 0.15;
  // From the pad's centre, a finger nearer than this (of its half side)
  // presses no direction.
  const DEAD_ZONE = 0.25;

  // The game's scan codes (the keyboard's defaults): the game reads each
  // as its input (jump, dash, ...) whatever key is bound to it.
  const K = { up: 0xC8, down: 0xD0, left: 0xCB, right: 0xCD, jump: 0xC8, dash: 0x2E, fire: 0x2D, retry: 0x2C,
    pause: 0x19, ok: 0x39, back: 0x01, settings: 0x18, records: 0x13, fast: 0x21,
    yours: 0x11, machine: 0x32, assisted: 0x1E, day: 0x20 };

  // The buttons: the key each presses and its words. `side` and `row`
  // place the small ones; `face` places the thumb's four (a diamond).
  // A screen that names its keys (the title, the records) shows the small
  // ones for those keys only, `offered` ones included; every other screen
  // shows the small ones that are not `offered`. No screen's keys share a
  // place, so a button never moves. The records' watch buttons are named
  // as the columns whose runs they show.
  const BUTTONS = [
    { id: 'jump', face: [1, 2], ja: 'ジャンプ', en: 'Jump' },
    { id: 'fire', face: [0, 1], ja: '弾丸 X', en: 'Fire X' },
    { id: 'dash', face: [2, 1], ja: 'ダッシュ', en: 'Dash' },
    { id: 'retry', face: [1, 0], ja: 'Z', en: 'Z' },
    { id: 'pause', side: 'left', row: 0, ja: 'P ポーズ', en: 'P Pause' },
    { id: 'back', side: 'left', row: 1, ja: 'Esc', en: 'Esc' },
    { id: 'fast', side: 'left', row: 2, ja: 'F 早送り', en: 'F Fast' },
    { id: 'ok', side: 'right', row: 0, ja: 'Space 決定', en: 'Space OK' },
    { id: 'settings', side: 'right', row: 1, ja: 'O 設定', en: 'O Settings' },
    { id: 'records', side: 'right', row: 2, ja: 'R 記録', en: 'R Records' },
    { id: 'adjust', side: 'right', row: 3, ja: 'ボタン調整', en: 'Buttons', noKey: true },
    { id: 'day', side: 'left', row: 0, offered: true, ja: 'D 日替り', en: 'D Day\'s stage' },
    { id: 'yours', side: 'left', row: 0, offered: true, ja: 'W あなた', en: 'W Yours' },
    { id: 'machine', side: 'left', row: 2, offered: true, ja: 'M お手本', en: 'M Machine' },
    { id: 'assisted', side: 'right', row: 1, offered: true, ja: 'A アシスト', en: 'A Assisted' },
  ];

  // The controls' look, here rather than in the page's head: a keyboard
  // player's first load carries none of it.
  const STYLE = [
    'body.touch main { height: auto; padding: 0; }',
    'body.touch #stage { flex: none; width: 100vw; height: 100vh; height: 100dvh; touch-action: none;',
    '                    user-select: none; -webkit-user-select: none; -webkit-touch-callout: none; }',
    'body.touch footer { padding: 8px; }',
    '#touch { position: absolute; inset: 0; pointer-events: none; touch-action: none; }',
    '#touch[hidden], #touch > div[hidden] { display: none; }',
    '#touch > div { position: absolute; box-sizing: border-box; pointer-events: auto; display: flex;',
    '               align-items: center; justify-content: center; text-align: center; color: #fff;',
    '               background: #2a3450; border: 2px solid #9ab; line-height: 1.1; }',
    '#touch .touch-pad { border-radius: 50%; background: #2a3450; }',
    '#touch .face { border-radius: 50%; font-weight: bold; }',
    '#touch .small { border-radius: 8px; }',
    '#touch .held { background: #c8a030; }',
    '#touch .arrow { position: absolute; width: 0; height: 0; border: 1.6em solid transparent; }',
    '#touch .arrow.up { top: 6%; border-bottom: 1.9em solid #fff; border-top-width: 0; }',
    '#touch .arrow.down { bottom: 6%; border-top: 1.9em solid #fff; border-bottom-width: 0; }',
    '#touch .arrow.left { left: 6%; border-right: 1.9em solid #fff; border-left-width: 0; }',
    '#touch .arrow.right { right: 6%; border-left: 1.9em solid #fff; border-right-width: 0; }',
    '#touch .arrow.held { background: none; }',
    '#touch .arrow.up.held { border-bottom-color: #fc4; }',
    '#touch .arrow.down.held { border-top-color: #fc4; }',
    '#touch .arrow.left.held { border-right-color: #fc4; }',
    '#touch .arrow.right.held { border-left-color: #fc4; }',
    '.touch-adjust label { display: block; margin: 14px 16px; font-size: 15px; }',
    '.touch-adjust input { vertical-align: middle; width: 160px; }',
  ].join('\n');

  const held = new Uint8Array(256);  // how many fingers hold each key
  const fingers = new Map();  // touch identifier -> the keys it holds
  let settings = readSettings();
  let shown = false;

  function readSettings() {
    const s = Object.assign({}, DEFAULTS);
    try {
      const kept = JSON.parse(localStorage.getItem(STORE) || '{}');
      if (Number.isFinite(kept.size)) s.size = clamp(kept.size, SIZE_RANGE);
      if (Number.isFinite(kept.opacity)) s.opacity = clamp(kept.opacity, OPACITY_RANGE);
    } catch (e) {
      // No storage, or a value that is not ours: the defaults.
    }
    return s;
  }

  function keepSettings() {
    try {
      localStorage.setItem(STORE, JSON.stringify(settings));
    } catch (e) {
      // No storage: the choice lasts for this visit.
    }
  }

  function clamp(v, range) {
    return Math.min(range[1], Math.max(range[0], Math.round(v)));
  }

  function label(b) {
    return '<span class="ja">' + b.ja + '</span><span class="en">' + b.en + '</span>';
  }

  // ---- the controls ----

  const style = document.createElement('style');
  style.textContent = STYLE;
  document.head.appendChild(style);
  const layer = document.createElement('div');
  layer.id = 'touch';
  layer.hidden = true;
  const pad = document.createElement('div');
  pad.className = 'touch-pad';
  pad.dataset.control = 'pad';
  for (const d of ['up', 'left', 'right', 'down']) {
    const arrow = document.createElement('span');
    arrow.className = 'arrow ' + d;
    pad.appendChild(arrow);
  }
  layer.appendChild(pad);
  const elements = {};
  for (const b of BUTTONS) {
    const e = document.createElement('div');
    e.className = 'touch-button ' + (b.face ? 'face' : 'small');
    e.dataset.control = b.id;
    e.innerHTML = label(b);
    layer.appendChild(e);
    elements[b.id] = e;
  }
  stage.appendChild(layer);

  // Where each control goes in the stage: beside the picture where it
  // leaves room (a phone held sideways), below it when it is upright,
  // over its lower corners when it fills the screen; the small ones clear
  // of the HUD's lines at the picture's top.
  function place() {
    const w = stage.clientWidth, h = stage.clientHeight;
    const pic = { x: display.offsetLeft, y: display.offsetTop, w: display.offsetWidth, h: display.offsetHeight };
    // Never so large that the pad and the thumb's buttons meet across a
    // phone's width, or the side buttons and the thumb's across its height.
    const u = Math.round(Math.min(Math.min(w, h) * UNIT * settings.size / 100, w / 6.4, h / 6.4));
    const m = Math.round(u * 0.2);
    const upright = h > w;
    const below = upright ? pic.y + pic.h : 0;
    const small = { w: Math.round(u * 1.5), h: Math.round(u * 0.55) };
    const padSide = u * 2.6;
    const top = upright ? below + m : (pic.x >= small.w + m ? m : Math.round(pic.y + pic.h * 0.25));
    setBox(pad, m, h - m - padSide, padSide, padSide);
    for (const b of BUTTONS) {
      const e = elements[b.id];
      if (b.face) {
        const cell = u * 1.05;
        const x0 = w - m - cell * 3, y0 = h - m - cell * 3;
        setBox(e, x0 + b.face[0] * cell, y0 + b.face[1] * cell, u, u);
      } else if (upright) {
        // Two rows under the picture: the game's menus' keys, then play's.
        const across = (w - 2 * m) / 4;
        const line = b.side === 'right' ? 0 : 1;
        setBox(e, m + b.row * across, top + line * (small.h + m), across - m / 2, small.h);
      } else {
        const x = b.side === 'left' ? m : w - m - small.w;
        setBox(e, x, top + b.row * (small.h + m / 2), small.w, small.h);
      }
    }
    layer.style.opacity = String(settings.opacity / 100);
    layer.style.fontSize = Math.max(10, Math.round(u * 0.2)) + 'px';
  }

  // The small buttons of the screen now showing: its keys, or the usual set.
  function showScreenKeys(keys) {
    for (const b of BUTTONS) {
      if (b.face || b.noKey) continue;
      elements[b.id].hidden = keys.length ? !keys.includes(K[b.id]) : !!b.offered;
    }
  }

  function setBox(e, x, y, w, h) {
    e.style.left = Math.round(x) + 'px';
    e.style.top = Math.round(y) + 'px';
    e.style.width = Math.round(w) + 'px';
    e.style.height = Math.round(h) + 'px';
  }

  // ---- fingers to keys ----

  // A tap on these is one press, as a key's tap: the game restarts the
  // stage on every pass that sees Escape down, and a finger rests longer.
  const ONCE = new Set([K.back]);

  function press(code) {
    if (held[code]++ === 0) page.touchKey(code, 1, ONCE.has(code));
  }

  function release(code) {
    if (held[code] > 0 && --held[code] === 0 && !ONCE.has(code)) page.touchKey(code, 0);
  }

  // The keys a finger at (x, y) holds: on the pad, the directions it points
  // to (up-right is jump and right); on a button, that button's key.
  function keysAt(x, y) {
    const target = document.elementFromPoint(x, y);
    const control = target && target.closest && target.closest('[data-control]');
    if (!control || !layer.contains(control)) return [];
    const id = control.dataset.control;
    if (id === 'pad') {
      const r = pad.getBoundingClientRect();
      const dx = (x - r.left - r.width / 2) / (r.width / 2);
      const dy = (y - r.top - r.height / 2) / (r.height / 2);
      if (Math.hypot(dx, dy) < DEAD_ZONE) return [];
      const angle = Math.atan2(-dy, dx) * 180 / Math.PI;  // 0 right, 90 up
      const out = [];
      if (Math.abs(angle) < 67.5) out.push(K.right);
      if (Math.abs(angle) > 112.5) out.push(K.left);
      if (angle > 22.5 && angle < 157.5) out.push(K.up);
      if (angle < -22.5 && angle > -157.5) out.push(K.down);
      return out;
    }
    return K[id] !== undefined ? [K[id]] : [];
  }

  function setFinger(id, codes) {
    const before = fingers.get(id) || [];
    for (const c of codes) if (!before.includes(c)) press(c);
    for (const c of before) if (!codes.includes(c)) release(c);
    if (codes.length) fingers.set(id, codes);
    else fingers.delete(id);
  }

  function showPressed() {
    for (const b of BUTTONS) elements[b.id].classList.toggle('held', !b.noKey && held[K[b.id]] > 0);
    for (const d of ['up', 'left', 'right', 'down']) {
      pad.querySelector('.' + d).classList.toggle('held', held[K[d]] > 0);
    }
  }

  function onTouch(e) {
    e.preventDefault();
    const ending = e.type === 'touchend' || e.type === 'touchcancel';
    for (const t of e.changedTouches) {
      if (ending) {
        setFinger(t.identifier, []);
        if (e.type === 'touchend' && keysAt(t.clientX, t.clientY).length === 0 && isAdjust(t)) openAdjust();
      } else {
        setFinger(t.identifier, keysAt(t.clientX, t.clientY));
      }
    }
    showPressed();
  }

  function isAdjust(t) {
    const target = document.elementFromPoint(t.clientX, t.clientY);
    return !!target && elements.adjust.contains(target);
  }

  function releaseAll() {
    for (const id of [...fingers.keys()]) setFinger(id, []);
    showPressed();
  }

  for (const kind of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    layer.addEventListener(kind, onTouch, { passive: false });
  }
  // A touch on a control is not a click on the menu under it.
  for (const kind of ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'click']) {
    layer.addEventListener(kind, (e) => e.stopPropagation());
  }
  window.addEventListener('blur', releaseAll);

  // ---- shown and hidden ----

  function show() {
    if (shown) return;
    shown = true;
    layer.hidden = false;
    page.setTouchLayout(true);
    place();
    requestAnimationFrame(watchPad);
  }

  function hide() {
    if (!shown) return;
    shown = false;
    releaseAll();
    layer.hidden = true;
    closeAdjust();
    page.setTouchLayout(false);
  }

  // A pad's press hides the controls as a key does.
  function watchPad() {
    if (!shown) return;
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const p of pads) {
      if (p && p.connected && p.buttons.some((b) => b.pressed)) {
        hide();
        return;
      }
    }
    requestAnimationFrame(watchPad);
  }

  // Shown when the touch that asks for them ends: the page's layout changes
  // then, and must not move a button from under a finger.
  // The click a tap makes comes after its touchend, so they wait for that too.
  const SHOW_AFTER_MS = 300;
  let showing = 0;
  window.addEventListener('touchend', (e) => {
    if (!shown && e.touches.length === 0) showing = setTimeout(show, SHOW_AFTER_MS);
  }, { capture: true, passive: true });
  window.addEventListener('touchstart', () => clearTimeout(showing), { capture: true, passive: true });
  window.addEventListener('keydown', hide, true);
  window.addEventListener('resize', () => { if (shown) place(); });
  if (window.ResizeObserver) new ResizeObserver(() => { if (shown) place(); }).observe(stage);
  page.onLayout = () => { if (shown) place(); };
  page.onScreenKeys = showScreenKeys;
  showScreenKeys(page.screenKeys());

  // ---- size and opacity ----

  let panel = null;

  function slider(name, ja, en, range) {
    const row = document.createElement('label');
    row.innerHTML = '<span class="ja">' + ja + '</span><span class="en">' + en + '</span> ';
    const input = document.createElement('input');
    input.type = 'range';
    input.min = range[0];
    input.max = range[1];
    input.step = 10;
    input.value = settings[name];
    input.name = name;
    input.addEventListener('input', () => {
      settings[name] = clamp(Number(input.value), range);
      keepSettings();
      place();
    });
    row.appendChild(input);
    return row;
  }

  function openAdjust() {
    if (panel) return;
    panel = document.createElement('div');
    panel.className = 'dialog touch-adjust';
    panel.setAttribute('role', 'dialog');
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.innerHTML = label({ ja: 'タッチ操作のボタン', en: 'Touch buttons' });
    const close = document.createElement('button');
    close.type = 'button';
    close.innerHTML = label({ ja: '閉じる', en: 'Close' });
    close.addEventListener('click', closeAdjust);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    buttons.appendChild(close);
    panel.append(caption, slider('size', '大きさ', 'Size', SIZE_RANGE),
      slider('opacity', '不透明度', 'Opacity', OPACITY_RANGE), buttons);
    for (const kind of ['pointerdown', 'pointerup', 'click', 'touchstart']) {
      panel.addEventListener(kind, (e) => e.stopPropagation());
    }
    stage.appendChild(panel);
  }

  function closeAdjust() {
    if (panel) panel.remove();
    panel = null;
  }

  // The touch that loaded this file shows the controls, once it has ended.
  if (page.fingersDown() === 0) showing = setTimeout(show, SHOW_AFTER_MS);
  Module.touch = { shown: () => shown, settings: () => Object.assign({}, settings), place };
})();
