// The page side of the browser platform: canvas drawing, text, keys and
// the pad (touch.js presses keys of its own), the start-up dialogs (whose
// boxes are the page's own, window.tovakBoxes, shown before this script
// comes: web_question.js), the 60 Hz presentation clock and the screen's
// layout. The game's C++ reaches all
// of it through Module.page; the sounds are web_sound.js's, the code's and
// font's loading web_code.js's, the runs' buttons web_runs.js's, a stage
// from the editor web_editor_stage.js's, the stage of a day or seed
// web_stage_maker.js's, offline play web_offline.js's.
/* global Module, HEAP8, HEAP32, tovakBoxes */
Module.page = (function () {
  'use strict';
  const WIDTH = 800, HEIGHT = 600;
  const FONT_FAMILY = 'TovakGothic';
  const PERIOD_MS = 1000 / 60;
  // A stall shorter than this many slots (a busy machine, a collection) is
  // caught up; behind by more (a hidden tab), the clock starts again from
  // now instead of rushing frames.
  const LATE_PERIODS = 30;
  // A display frame this close before a slot takes it; the absolute
  // deadlines keep the average at 60 whatever the display's rate.
  const EARLY_MS = 4;
  const TEXT_CACHE_SIZE = 128;
  // A stick pushed less than this (of 1.0) counts as centred.
  const STICK_DEAD_ZONE = 8000 / 32767;
  const MAX_PAD_BUTTONS = 20;

  // KeyboardEvent.code to the game's scan codes (PC/AT set 1, the
  // E0-prefixed keys at 0x80 and up): the same table as the native game's.
  const SCAN_CODES = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
    Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
    Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
    KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
    ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23,
    KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
    Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
    Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
    Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
    Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
    Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56,
    F11: 0x57, F12: 0x58, F13: 0x64, F14: 0x65, F15: 0x66,
    KanaMode: 0x70, IntlRo: 0x73, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D,
    NumpadEqual: 0x8D, NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadComma: 0xB3, NumpadDivide: 0xB5,
    PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9,
    ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2,
    Delete: 0xD3, MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD,
  };
  // The keys the game reads: the page must not scroll on them.
  const GAME_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Escape', 'KeyZ',
    'KeyX', 'KeyC', 'KeyA', 'KeyS', 'KeyD', 'KeyQ', 'KeyW', 'Numpad2', 'Numpad4', 'Numpad6', 'Numpad8']);
  // Standard-mapping buttons in the native pad's order (A, B, X, Y, Back,
  // Guide, Start, the stick presses, the shoulders); the d-pad gives
  // directions instead.
  const STANDARD_BUTTON_ORDER = [0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5];
  const DPAD = { up: 12, down: 13, left: 14, right: 15 };

  // The game draws on the back screen, an 800 x 600 canvas kept out of
  // sight; each presentation copies it to the display canvas the player sees.
  const canvas = document.getElementById('screen');
  const display = document.getElementById('display');
  const stage = document.getElementById('stage');
  let ctx = null;
  let displayCtx = null;
  let wantFullscreen = false;
  // As the page was laid out for the question (web_question.js read the
  // settings); the game sets it from the same settings at its start.
  let wholePixelsOnly = !document.body.classList.contains('fill');
  let backChanged = true;  // cleared or drawn on since the display last took it
  let cursorWanted = false;
  let kept = null;  // KeepScreenPicture's copy, a canvas of its own
  // The pointer in back-screen pixels (-1 off the picture) and its buttons
  // (bit 0 left, bit 1 right, as the pointer events count them).
  const mouse = { x: -1, y: -1, buttons: 0 };
  let pauseRequested = false;
  let touchLayout = false;  // touch controls shown: see setTouchLayout

  // The keyboard's keys and the touch controls' apart: a finger means the
  // input its control names, whatever key the player bound to it.
  const keyboard = keyTable();
  const touched = keyTable();
  let padIndex = -1;

  const pictures = [];
  const textCache = new Map();
  const metricsBySize = new Map();

  let halted = false;
  let nextSlot = 0;
  let caughtUp = false;
  let epoch = performance.now();
  let drawnSinceFlip = false;
  let resumedAt = 0;
  const stats = { flips: 0, pumps: 0, firstPictureAt: 0, busyMs: 0, askedAt: 0, answeredAt: 0, startedAt: 0,
    pauseRequests: 0, pausesTaken: 0, soundsReady: 0, lastSoundAt: 0 };

  // ---- pictures and boxes ----

  // The browser decodes every picture of media/ at once, in the background,
  // from the moment the first question shows; each load then only waits for
  // its own. The bytes are the same the game has just checked.
  const pictureDecodes = new Map();

  function decodeFile(path) {
    const bytes = FS.readFile(path);
    return createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  }

  function startPictureDecodes() {
    if (pictureDecodes.size) return;
    try {
      for (const name of FS.readdir('/media')) {
        if (!name.endsWith('.png')) continue;
        const decode = decodeFile('/media/' + name);
        decode.catch(() => {});  // a bad file is reported by its load
        pictureDecodes.set('media/' + name, decode);
      }
    } catch (e) {
      // No media folder: each load reports its own missing file.
    }
  }

  async function decodePicture(bytes, sizePtr, path) {
    try {
      const early = pictureDecodes.get(path);
      const bitmap = await (early || createImageBitmap(new Blob([bytes], { type: 'image/png' })));
      pictures.push(bitmap);
      HEAP32[sizePtr >> 2] = bitmap.width;
      HEAP32[(sizePtr >> 2) + 1] = bitmap.height;
      return pictures.length - 1;
    } catch (e) {
      return -1;
    }
  }

  function cssColor(color) {
    return '#' + (color & 0xFFFFFF).toString(16).padStart(6, '0');
  }

  // Opaque drawing replaces what was there, as the native copy does.
  function drawCell(p, sx, sy, w, h, x, y, cx, cy, scale, angle, transparent, mirror) {
    drawnSinceFlip = true;
    const picture = pictures[p];
    if (scale === 1 && angle === 0 && cx === 0 && cy === 0 && !mirror) {
      if (!transparent) {
        ctx.fillStyle = '#000';
        ctx.fillRect(x, y, w, h);
      }
      ctx.drawImage(picture, sx, sy, w, h, x, y, w, h);
      return;
    }
    ctx.save();
    ctx.translate(x, y);
    ctx.rotate(angle);
    ctx.scale(scale, scale);
    ctx.translate(-cx, -cy);
    if (mirror) {
      ctx.translate(w, 0);
      ctx.scale(-1, 1);
    }
    if (!transparent) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, w, h);
    }
    ctx.drawImage(picture, sx, sy, w, h, 0, 0, w, h);
    ctx.restore();
  }

  // Blended over what is there, as the native alpha modulation does.
  function drawCellTranslucent(p, sx, sy, w, h, x, y, percent) {
    drawnSinceFlip = true;
    ctx.save();
    ctx.globalAlpha = percent / 100;
    ctx.drawImage(pictures[p], sx, sy, w, h, x, y, w, h);
    ctx.restore();
  }

  function fillBox(x, y, w, h, color, filled) {
    drawnSinceFlip = true;
    ctx.fillStyle = cssColor(color);
    if (filled) {
      ctx.fillRect(x, y, w, h);
      return;
    }
    ctx.fillRect(x, y, w, 1);
    ctx.fillRect(x, y + h - 1, w, 1);
    ctx.fillRect(x, y, 1, h);
    ctx.fillRect(x + w - 1, y, 1, h);
  }

  function clear() {
    backChanged = true;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, WIDTH, HEIGHT);
  }

  // ---- the kept picture ----

  function keepPicture() {
    if (!kept) {
      kept = document.createElement('canvas');
      kept.width = WIDTH;
      kept.height = HEIGHT;
    }
    kept.getContext('2d', { alpha: false }).drawImage(canvas, 0, 0);
  }

  // Black laid over at the rest of the percent: each channel times the
  // brightness, as the native game's colour modulation gives it.
  function drawKept(brightness) {
    if (!kept) return -1;
    drawnSinceFlip = true;
    ctx.drawImage(kept, 0, 0);
    if (brightness < 100) {
      ctx.save();
      ctx.globalAlpha = 1 - brightness / 100;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, WIDTH, HEIGHT);
      ctx.restore();
    }
    return 0;
  }

  // ---- text ----

  // A face opened so that a line of text is `size` pixels high, as the
  // native game opens its fonts.
  function metrics(size) {
    let m = metricsBySize.get(size);
    if (m) return m;
    const probe = document.createElement('canvas').getContext('2d');
    const measure = (px) => {
      probe.font = px + 'px ' + FONT_FAMILY;
      const t = probe.measureText('Ag');
      return { px: px, ascent: Math.ceil(t.fontBoundingBoxAscent), height: Math.ceil(t.fontBoundingBoxAscent) + Math.ceil(t.fontBoundingBoxDescent) };
    };
    m = measure(size);
    if (m.height > size) m = measure(Math.max(1, Math.floor(size * size / m.height)));
    metricsBySize.set(size, m);
    return m;
  }

  function rasterise(text, color, size, smooth) {
    const m = metrics(size);
    const c = document.createElement('canvas');
    let g = c.getContext('2d', { willReadFrequently: !smooth });
    g.font = m.px + 'px ' + FONT_FAMILY;
    c.width = Math.max(1, Math.ceil(g.measureText(text).width));
    c.height = Math.max(1, m.height);
    g.font = m.px + 'px ' + FONT_FAMILY;  // resizing the canvas reset it
    g.fillStyle = cssColor(color);
    g.fillText(text, 0, m.ascent);
    if (!smooth) {
      // Plain glyphs: every pixel is the colour or nothing.
      const img = g.getImageData(0, 0, c.width, c.height);
      const d = img.data;
      for (let i = 0; i < d.length; i += 4) {
        const on = d[i + 3] >= 128;
        d[i] = (color >> 16) & 255;
        d[i + 1] = (color >> 8) & 255;
        d[i + 2] = color & 255;
        d[i + 3] = on ? 255 : 0;
      }
      g.putImageData(img, 0, 0);
    }
    return c;
  }

  // Each line is rasterised once and kept; the least recently used makes room.
  function drawText(x, y, text, color, size, smooth) {
    drawnSinceFlip = true;
    const key = size + '|' + smooth + '|' + color + '|' + text;
    let c = textCache.get(key);
    if (c) {
      textCache.delete(key);
    } else {
      c = rasterise(text, color, size, smooth);
      if (textCache.size >= TEXT_CACHE_SIZE) textCache.delete(textCache.keys().next().value);
    }
    textCache.set(key, c);
    ctx.drawImage(c, x, y);
  }

  // ---- keys and pad ----

  // Keys as the game sees them between two pumps. A tap shorter than a
  // frame would go down and up between two pumps and the game would never
  // see it: such a key stays down until the next pump.
  function keyTable() {
    const down = new Uint8Array(256);
    const pressedSincePump = new Uint8Array(256);
    const releaseAtPump = new Uint8Array(256);
    return {
      down,
      press(code) {
        down[code] = 1;
        pressedSincePump[code] = 1;
        releaseAtPump[code] = 0;
      },
      release(code) {
        if (pressedSincePump[code]) releaseAtPump[code] = 1;
        else down[code] = 0;
      },
      // After a pump has copied `down`.
      pumped() {
        for (let k = 0; k < 256; ++k) if (releaseAtPump[k]) down[k] = 0;
        pressedSincePump.fill(0);
        releaseAtPump.fill(0);
      },
      clear() {
        down.fill(0);
        pressedSincePump.fill(0);
        releaseAtPump.fill(0);
      },
    };
  }

  function releaseAllKeys() {
    keyboard.clear();
    touched.clear();
  }

  function onKeyDown(e) {
    if (tovakBoxes.waiting()) return;
    Module.sound.unlock();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const code = SCAN_CODES[e.code];
    if (!code) return;
    if (GAME_KEYS.has(e.code) && !e.ctrlKey && !e.metaKey) e.preventDefault();
    keyboard.press(code);
  }

  function onKeyUp(e) {
    const code = SCAN_CODES[e.code];
    if (code) keyboard.release(code);
  }

  // The touch controls (touch.js) press the key of the input they name, in
  // a table of their own: the game takes it as that input whatever the
  // bindings, and as that key in its menus. A `once` press is a tap: down
  // for one pump only, however long the finger stays.
  function touchKey(code, down, once) {
    if (!down) {
      touched.release(code);
    } else if (!tovakBoxes.waiting()) {
      Module.sound.unlock();
      touched.press(code);
      if (once) touched.release(code);
    }
  }

  // The keys the screen now showing takes (the title's, the records'), as
  // the game names them at each presentation where they change; none for
  // the other screens. The touch controls offer a button for each.
  let screenKeys = [];

  function setScreenKeys(keys) {
    screenKeys = keys;
    if (Module.page.onScreenKeys) Module.page.onScreenKeys(keys);
  }

  function firstPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    if (padIndex >= 0 && pads[padIndex] && pads[padIndex].connected) return pads[padIndex];
    padIndex = -1;
    for (let i = 0; i < pads.length; ++i) {
      if (pads[i] && pads[i].connected) {
        padIndex = i;
        return pads[i];
      }
    }
    return null;
  }

  function held(button) {
    return !!button && (button.pressed || button.value > 0.5);
  }

  function padBits(pad) {
    if (!pad) return 0;
    const x = pad.axes.length > 0 ? pad.axes[0] : 0;
    const y = pad.axes.length > 1 ? pad.axes[1] : 0;
    const standard = pad.mapping === 'standard';
    const dpad = (b) => standard && held(pad.buttons[b]);
    let bits = 0;
    if (y > STICK_DEAD_ZONE || dpad(DPAD.down)) bits |= 0x1;
    if (x < -STICK_DEAD_ZONE || dpad(DPAD.left)) bits |= 0x2;
    if (x > STICK_DEAD_ZONE || dpad(DPAD.right)) bits |= 0x4;
    if (y < -STICK_DEAD_ZONE || dpad(DPAD.up)) bits |= 0x8;
    const order = standard ? STANDARD_BUTTON_ORDER : pad.buttons.map((_, i) => i);
    order.forEach((b, n) => {
      if (n < MAX_PAD_BUTTONS && held(pad.buttons[b])) bits |= 0x10 << n;
    });
    return bits;
  }

  function pump(keysPtr, touchPtr) {
    stats.pumps++;
    HEAP8.set(touched.down, touchPtr);
    for (let k = 0; k < 256; ++k) HEAP8[keysPtr + k] = keyboard.down[k] | touched.down[k];
    keyboard.pumped();
    touched.pumped();
    return padBits(firstPad());
  }

  // ---- the clock ----

  function now() {
    return Math.floor(performance.now() - epoch);
  }

  // Presents (the browser shows the canvas when the game yields here) and
  // waits for the display frame that falls on the next 1/60 s slot, or a
  // longer one as the game speed (percent) is slower.
  function flip(speed) {
    const period = PERIOD_MS * 100 / (speed >= 50 && speed <= 100 ? speed : 100);
    const t = performance.now();
    stats.flips++;
    if (resumedAt) stats.busyMs += t - resumedAt;
    if (drawnSinceFlip && !stats.firstPictureAt) {
      stats.firstPictureAt = t;
      // The sounds' downloads start once this frame is on the screen.
      requestAnimationFrame(() => Module.sound.release());
    }
    if (drawnSinceFlip || backChanged) present();
    drawnSinceFlip = false;
    let restarted = false;
    if (nextSlot === 0 || t > nextSlot + LATE_PERIODS * period) {
      nextSlot = t;
      restarted = true;
    }
    const slot = nextSlot;
    nextSlot += period;
    // A whole slot behind (a display frame came late or never, a display
    // slower than 60 Hz): this presentation does not wait, once in a row,
    // so the game keeps its pace and the display still gets every other.
    if (!restarted && t >= slot && !caughtUp) {
      caughtUp = true;
      resumedAt = t;
      return Promise.resolve(0);
    }
    caughtUp = false;
    return new Promise((resolve) => {
      const onFrame = () => {
        if (halted) return;
        if (performance.now() >= slot - EARLY_MS) {
          resumedAt = performance.now();
          resolve(0);
        } else {
          requestAnimationFrame(onFrame);
        }
      };
      requestAnimationFrame(onFrame);
    });
  }

  // ---- screen mode ----

  function isFullscreen() {
    return document.fullscreenElement === stage;
  }

  // Where the picture goes in a box of w x h CSS pixels, and how many whole
  // copies the display canvas holds. Filling: the largest rectangle of the
  // picture's shape, the display canvas at the first whole copy at least
  // that large in the screen's own pixels (nearest-neighbour), and the
  // browser's smooth scaling down from it, so every pixel of the picture
  // grows alike. Whole pixels only: at 1x in the page, the largest whole
  // scale in full screen, a plain fit below one copy.
  function fitPicture(w, h, full) {
    let pw, ph, step = 1;
    if (wholePixelsOnly) {
      const fit = full ? Math.min(w / WIDTH, h / HEIGHT) : 1;
      const scale = fit >= 1 ? Math.floor(fit) : fit;
      pw = Math.floor(WIDTH * scale);
      ph = Math.floor(HEIGHT * scale);
    } else {
      if (w * HEIGHT <= h * WIDTH) {
        pw = w;
        ph = Math.floor(w * HEIGHT / WIDTH);
      } else {
        ph = h;
        pw = Math.floor(h * WIDTH / HEIGHT);
      }
      const density = window.devicePixelRatio || 1;
      while (WIDTH * step < pw * density || HEIGHT * step < ph * density) ++step;
    }
    // Upright under a finger, the picture sits at the top and the controls below it.
    const y = touchLayout && h > w ? 0 : Math.floor((h - ph) / 2);
    return { x: Math.floor((w - pw) / 2), y: y, w: pw, h: ph, step: step };
  }

  function layout() {
    document.body.classList.toggle('fill', !wholePixelsOnly);
    const full = isFullscreen();
    const fit = fitPicture(stage.clientWidth, stage.clientHeight, full);
    if (display.width !== WIDTH * fit.step || display.height !== HEIGHT * fit.step) {
      display.width = WIDTH * fit.step;
      display.height = HEIGHT * fit.step;
    }
    if (!displayCtx) displayCtx = display.getContext('2d', { alpha: false });
    displayCtx.imageSmoothingEnabled = false;  // a new size resets it
    display.style.left = fit.x + 'px';
    display.style.top = fit.y + 'px';
    display.style.width = fit.w + 'px';
    display.style.height = fit.h + 'px';
    display.style.imageRendering = wholePixelsOnly ? 'pixelated' : 'auto';
    showCursor(cursorWanted);
    backChanged = true;
    if (ctx) present();
    if (Module.page && Module.page.onLayout) Module.page.onLayout();
  }

  function setTouchLayout(on) {
    touchLayout = !!on;
    document.body.classList.toggle('touch', touchLayout);
    layout();
  }

  // The back screen to the display canvas, whole pixels up.
  function present() {
    backChanged = false;
    displayCtx.drawImage(canvas, 0, 0, display.width, display.height);
  }

  function setScaling(whole) {
    wholePixelsOnly = !!whole;
    layout();
  }

  // ---- the mouse ----

  // A player in full screen has no use for the pointer over the picture,
  // unless a menu wants it.
  function showCursor(shown) {
    cursorWanted = !!shown;
    display.style.cursor = isFullscreen() && !cursorWanted ? 'none' : '';
  }

  function onPointer(e) {
    const r = display.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * WIDTH / r.width);
    const y = Math.floor((e.clientY - r.top) * HEIGHT / r.height);
    const on = r.width > 0 && r.height > 0 && x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT;
    mouse.x = on ? x : -1;
    mouse.y = on ? y : -1;
    mouse.buttons = e.buttons & 3;
  }

  function pointerGone() {
    mouse.x = mouse.y = -1;
  }

  function readMouse(xPtr, yPtr) {
    HEAP32[xPtr >> 2] = mouse.x;
    HEAP32[yPtr >> 2] = mouse.y;
    return mouse.buttons;
  }

  // ---- a hidden tab ----

  // The game stands still while the tab is hidden (no display frames come);
  // when it is shown again, it opens its pause menu.
  function onVisibility() {
    if (!document.hidden) return;
    pauseRequested = true;
    stats.pauseRequests++;
  }

  function takePauseRequest() {
    if (!pauseRequested) return 0;
    pauseRequested = false;
    stats.pausesTaken++;
    return 1;
  }

  // Escape restarts the stage: where the browser lets a page keep it in
  // full screen, holding it leaves full screen and a press reaches the game.
  function keepEscape() {
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  }

  function enterFullscreen() {
    if (!stage.requestFullscreen || isFullscreen()) return;
    stage.requestFullscreen().then(keepEscape, () => {
      // No user gesture to go with it (an answer from the pad): the next
      // click on the game goes full screen instead.
    });
  }

  function toggleFullscreen() {
    wantFullscreen = !isFullscreen();
    if (wantFullscreen) enterFullscreen();
    else if (document.exitFullscreen) document.exitFullscreen().catch(() => {});
  }

  function start(windowed) {
    stats.startedAt = performance.now();
    ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) return -1;
    ctx.imageSmoothingEnabled = false;
    wantFullscreen = !windowed;
    tovakBoxes.drop();  // a box shown ahead that the game did not ask for
    if (wantFullscreen) enterFullscreen();
    layout();
    return 0;
  }

  // ---- start-up dialogs ----

  // Resolves 1 for yes, 0 for no (or for OK on a notice), the buttons'
  // words given by the game: the box shown ahead for these words, perhaps
  // answered already, or a new one.
  function ask(caption, text, yesNo, yesLabel, noLabel) {
    startPictureDecodes();
    setTimeout(() => Module.sound.make(), 0);
    const box = tovakBoxes.ask(caption, text, yesNo, yesLabel, noLabel);
    if (!stats.askedAt) stats.askedAt = box.shownAt;
    return box.answer.then((answer) => {
      Module.sound.unlock();  // answered before the code came: no unlock yet
      stats.answeredAt = box.answeredAt;
      return answer;
    });
  }

  // ---- the page ----

  // An error that comes after start-up (a sound that does not arrive whole
  // or cannot be decoded): shown like a start-up error, and the game stops
  // there. The first such line is the one that stays.
  function halt(line) {
    if (halted) return;
    halted = true;
    Module.printErr(line);
  }

  // A stage played alone from the stage editor has ended: the editor that
  // framed this page takes the player back. Tests read the word here.
  function stageEnded(why) {
    window.tovakStageEnded = why;
    if (window.parent === window) return;
    try {
      window.parent.postMessage({ tovak: 'stage-ended', why: why }, location.origin);
    } catch (e) {
      // An origin postMessage cannot name (a page opened from a file): no one to tell.
    }
  }

  function showError(line) {
    const box = document.getElementById('error');
    box.textContent = line;
    box.hidden = false;
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => {
    releaseAllKeys();
    mouse.buttons = 0;
  });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  // The stage also changes size when the footer's font arrives or an error shows.
  if (window.ResizeObserver) new ResizeObserver(() => layout()).observe(stage);
  document.addEventListener('visibilitychange', onVisibility);
  for (const kind of ['pointermove', 'pointerdown', 'pointerup']) window.addEventListener(kind, onPointer);
  document.documentElement.addEventListener('mouseleave', pointerGone);
  // The right button is the game's, not the page's menu.
  display.addEventListener('contextmenu', (e) => e.preventDefault());
  layout();
  stage.addEventListener('pointerdown', () => {
    Module.sound.unlock();
    if (wantFullscreen && !isFullscreen() && !tovakBoxes.waiting()) enterFullscreen();
  });

  return {
    ask, start, flip, clear, now, pump, decodePicture, drawCell, drawCellTranslucent, fillBox, drawText,
    loadSound: (path, voices) => Module.sound.load(path, voices), playSound: (id, loop) => Module.sound.play(id, loop),
    stopSound: (id) => Module.sound.stop(id), setSoundVolume: (id, percent) => Module.sound.setVolume(id, percent),
    halt, halted: () => halted, showError, stats, setScaling, readMouse, showCursor,
    keepPicture, drawKept, takePauseRequest, stageEnded, touchKey, setTouchLayout, onLayout: null,
    fingersDown: () => tovakBoxes.fingersDown(), setScreenKeys, screenKeys: () => screenKeys, onScreenKeys: null,
  };
})();

// The game's one-line errors go to the console and to the page.
Module.print = (text) => console.log(text);
Module.printErr = (text) => {
  console.error(text);
  Module.page.showError(text);
};
Module.canvas = document.getElementById('screen');
// A touch before this script came asked for the touch controls.
tovakBoxes.pageReady();
