// The start-up question before the game's code: the page is written with
// this script inline (question_shell.py), so the box the game is about to
// ask for shows from the page's first bytes while its code and data come.
// The game reads the same settings from the same storage; when it asks
// (Module.page.ask), it takes the box shown ahead for the same words,
// answered or not, and the box becomes the game's own `.dialog`. A guess
// that turns out wrong is taken down and the game's own box shown.
// Also here, as they must work before the code comes: the page's own face,
// the count of fingers down, and the touch controls asked for at the first
// touch.
/* global TOVAK_QUESTION, Module */
window.tovakBoxes = (function () {
  'use strict';
  // The page's own words (the question, the notice, the line under the
  // canvas, in both languages) in a face cut to their characters, made
  // from the bytes written in here: ready before the page's first frame,
  // so nothing is laid out in another face and moved when this one comes.
  try {
    const bytes = Uint8Array.from(atob(TOVAK_QUESTION.face), (c) => c.charCodeAt(0));
    document.fonts.add(new FontFace('TovakPage', bytes));
  } catch (e) {
    // No font loading here: the words in the browser's own face.
  }
  const stage = document.getElementById('stage');
  const ahead = [];  // boxes shown before the game asked for them, oldest first
  let waiting = 0;   // boxes on the screen with no answer yet
  let fingers = 0;
  let touched = false;

  function held(button) {
    return !!button && (button.pressed || button.value > 0.5);
  }

  function padButtons() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (let i = 0; i < pads.length; ++i) if (pads[i] && pads[i].connected) return pads[i].buttons.map(held);
    return [];
  }

  function wordsOf(caption, text, yesNo, yesLabel, noLabel) {
    const labels = yesNo ? [yesLabel || 'はい', noLabel || 'いいえ'] : [yesLabel || 'OK'];
    return JSON.stringify([caption, text, labels]);
  }

  // A box on the stage: its `answer` resolves 1 for yes, 0 for no (or for
  // OK on a notice). Return or the pad's first button answers yes, Escape
  // or its second no.
  function show(caption, text, yesNo, yesLabel, noLabel) {
    const box = { words: wordsOf(caption, text, yesNo, yesLabel, noLabel), element: null, answer: null,
      shownAt: performance.now(), answeredAt: 0, finish: null };
    const element = document.createElement('div');
    element.className = 'box';
    element.setAttribute('role', 'dialog');
    const title = document.createElement('div');
    title.className = 'caption';
    title.textContent = caption;
    const message = document.createElement('p');
    message.textContent = text;
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const labels = yesNo ? [[yesLabel || 'はい', 1], [noLabel || 'いいえ', 0]] : [[yesLabel || 'OK', 0]];
    box.element = element;
    box.answer = new Promise((resolve) => {
      let finished = false;
      const finish = (answer) => {
        if (finished) return;
        finished = true;
        waiting--;
        window.removeEventListener('keydown', onKey, true);
        element.remove();
        box.answeredAt = performance.now();
        // The sound may start from this gesture; before the code has come
        // the game unlocks it when it takes the answer.
        if (window.Module && Module.sound) Module.sound.unlock();
        resolve(answer);
      };
      box.finish = finish;
      labels.forEach(([label, answer]) => {
        const b = document.createElement('button');
        b.textContent = label;
        b.dataset.answer = String(answer);
        b.addEventListener('click', () => finish(answer));
        buttons.appendChild(b);
      });
      const onKey = (e) => {
        if (e.code === 'Enter' || e.code === 'NumpadEnter') finish(yesNo ? 1 : 0);
        else if (e.code === 'Escape') finish(0);
        else return;
        e.preventDefault();
        e.stopPropagation();
      };
      // Only a press that starts while the box is open answers it.
      let before = padButtons();
      const pollPad = () => {
        if (finished) return;
        const now = padButtons();
        if (now[0] && !before[0]) finish(yesNo ? 1 : 0);
        else if (now[1] && !before[1]) finish(0);
        before = now;
        if (!finished) requestAnimationFrame(pollPad);
      };
      element.append(title, message, buttons);
      stage.appendChild(element);
      waiting++;
      window.addEventListener('keydown', onKey, true);
      requestAnimationFrame(pollPad);
      buttons.firstChild.focus();
    });
    return box;
  }

  // The game asks: the oldest box shown ahead if it has the same words,
  // else a box of the game's own, the guesses taken down.
  function ask(caption, text, yesNo, yesLabel, noLabel) {
    const words = wordsOf(caption, text, yesNo, yesLabel, noLabel);
    let box = ahead.length && ahead[0].words === words ? ahead.shift() : null;
    if (!box) {
      drop();
      box = show(caption, text, yesNo, yesLabel, noLabel);
    }
    box.element.classList.add('dialog');
    return box;
  }

  // The game has started without asking what was guessed.
  function drop() {
    while (ahead.length) {
      const box = ahead.shift();
      if (!box.answeredAt) box.finish(0);
    }
  }

  // ---- what the game will ask: its settings, read as it reads them ----

  // The last valid value of `key` in the settings file's text, as an index
  // into `names` (matched in any case), or -1: one "key = value" a line,
  // '#' to the line's end a comment, lines of 256 bytes or more skipped.
  function setting(text, key, names) {
    let found = -1;
    for (const raw of text.split('\n')) {
      if (raw.length >= 256) continue;
      const body = raw.split('#')[0];
      const eq = body.indexOf('=');
      if (eq < 0 || body.slice(0, eq).trim() !== key) continue;
      const value = body.slice(eq + 1).trim().toLowerCase();
      const at = names.indexOf(value);
      if (at >= 0) found = at;
    }
    return found;
  }

  function settingsText() {
    try {
      const text = window.localStorage.getItem('tovak-action/config/settings.ini') || '';
      return text.length > TOVAK_QUESTION.settingsMaxBytes ? '' : text;  // the game reads none then
    } catch (e) {
      return '';
    }
  }

  // The browser's first language, as the game takes a locale: Japanese for
  // ja and for none, English for any other.
  function systemLanguage() {
    const tag = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return tag === '' || tag.startsWith('ja') || tag === 'C' || tag.startsWith('C.') || tag === 'POSIX' ? 'ja' : 'en';
  }

  // The game asks at start-up unless the page plays a stage from the
  // editor (in a window), replays a run file (whose check comes first), or
  // the settings keep an answer. A query naming a day or seed is checked by
  // the game's script first (a bad one gets its refusal and no question),
  // so the game asks for itself there.
  function guess() {
    const query = new URLSearchParams(location.search);
    if (query.get('stage') === 'editor' || query.has('daily') || query.has('seed')) return;
    try {
      if (window.sessionStorage.getItem('tovak-action/replay-pending') !== null) return;
    } catch (e) {
      // No session storage: no replay either.
    }
    const text = settingsText();
    // The picture's setting lays the stage out before the question shows.
    if (setting(text, 'picture', ['fill', 'whole-pixels']) === 1) document.body.classList.remove('fill');
    if (setting(text, 'start', ['ask', 'window', 'fullscreen']) > 0) return;
    const language = ['auto', 'ja', 'en'][Math.max(0, setting(text, 'language', ['auto', 'ja', 'en']))];
    const t = TOVAK_QUESTION.texts[language === 'auto' ? systemLanguage() : language];
    const question = show(t.askCaption, t.askWindowed, 1, t.yes, t.no);
    ahead.push(question);
    // いいえ: the notice on how to quit follows, as the game shows it.
    question.answer.then((answer) => {
      if (answer === 0 && ahead.indexOf(question) >= 0) ahead.push(show(t.quitCaption, t.quitHow, 0, t.ok, ''));
    });
  }

  // ---- the picture's place ----

  // Until the page's script lays the picture out, it sits where that will
  // put it: filling, the largest 4:3 rectangle the stage holds, centred.
  // (For whole pixels the stage is the picture's own size.)
  function placePicture() {
    if (window.Module && Module.page) return;
    const display = document.getElementById('display');
    const w = stage.clientWidth, h = stage.clientHeight;
    const wide = w * 600 > h * 800;
    const pw = document.body.classList.contains('fill') ? (wide ? Math.floor(h * 800 / 600) : w) : 800;
    const ph = document.body.classList.contains('fill') ? (wide ? h : Math.floor(w * 600 / 800)) : 600;
    display.style.left = Math.floor((w - pw) / 2) + 'px';
    display.style.top = Math.floor((h - ph) / 2) + 'px';
    display.style.width = pw + 'px';
    display.style.height = ph + 'px';
  }

  // ---- fingers ----

  for (const kind of ['touchstart', 'touchend', 'touchcancel']) {
    window.addEventListener(kind, (e) => { fingers = e.touches.length; }, { capture: true, passive: true });
  }

  // The touch controls come with the first touch, so a page played with
  // keys never loads them; they need the page's script (Module.page).
  function loadTouch() {
    if (!touched || !window.Module || !Module.page) return;
    const script = document.createElement('script');
    script.src = 'touch.js';
    document.head.appendChild(script);
  }

  window.addEventListener('touchstart', () => {
    touched = true;
    loadTouch();
  }, { once: true, capture: true, passive: true });

  guess();
  // The stage changes size with the window.
  if (window.ResizeObserver) new ResizeObserver(placePicture).observe(stage);
  else placePicture();
  return {
    ask, drop, waiting: () => waiting > 0, fingersDown: () => fingers, pageReady: loadTouch,
  };
})();
