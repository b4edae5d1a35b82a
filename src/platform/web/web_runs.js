/* global Module, FS, addRunDependency, removeRunDependency, TOVAK_LIMITS */
// Recorded runs: a run file chosen under the canvas is shown by a fresh
// start of the page with --replay, as the desktop game's command line
// would; the player's last attempt and last clear can be saved from the
// browser's storage. A file or a stored run longer than any run file
// (TOVAK_LIMITS, the game's own bounds) is refused in the desktop's words
// before it is read or copied.
Module.runs = (function () {
  'use strict';
  const PENDING = 'tovak-action/replay-pending';
  const REPLAY_PATH = '/replay.run';
  const DATA = 'tovak-action/data/';
  let pending = null;
  try {
    pending = sessionStorage.getItem(PENDING);
    if (pending !== null) sessionStorage.removeItem(PENDING);
  } catch (e) {
    pending = null;
  }
  if (pending !== null && pending.length > TOVAK_LIMITS.RUN_FILE_MAX_BYTES) {
    Module.printErr('tovak-action: ' + REPLAY_PATH + ': ' + TOVAK_LIMITS.RUN_FILE_TOO_LONG);
    pending = null;
  }
  if (pending !== null) {
    Module.arguments = ['--replay', REPLAY_PATH];
    Module.preRun.push(() => FS.writeFile(REPLAY_PATH, pending));
  }

  function choose(file) {
    if (file.size > TOVAK_LIMITS.RUN_FILE_MAX_BYTES) {
      Module.printErr('tovak-action: ' + file.name + ': ' + TOVAK_LIMITS.RUN_FILE_TOO_LONG);
      return;
    }
    const reader = new FileReader();
    reader.onload = () => {
      try {
        sessionStorage.setItem(PENDING, reader.result);
      } catch (e) {
        Module.printErr('tovak-action: ' + file.name + ': the page cannot hold it (' + e.name + ')');
        return;
      }
      location.reload();
    };
    reader.onerror = () => Module.printErr('tovak-action: ' + file.name + ': cannot be read');
    reader.readAsText(file);
  }

  function save(name) {
    let text = null;
    try {
      text = localStorage.getItem(DATA + name);
    } catch (e) {
      text = null;
    }
    if (text === null) {
      Module.printErr('tovak-action: no ' + name + ' yet: play an attempt at a stage first');
      return;
    }
    if (text.length > TOVAK_LIMITS.RUN_FILE_MAX_BYTES) {
      Module.printErr('tovak-action: browser storage: ' + name + ': ' + TOVAK_LIMITS.RUN_FILE_TOO_LONG);
      return;
    }
    // Stored one character a byte: back to bytes as they were written.
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = 'tovak-' + name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function wire() {
    const input = document.getElementById('run-file');
    // Emptied at once, so the same file chosen again after a fix is read again.
    if (input) {
      input.addEventListener('change', () => {
        const file = input.files[0];
        input.value = '';
        if (file) choose(file);
      });
    }
    // No destructuring here: Debian's emcc minifier mangles it.
    [['save-last-run', 'last-run.txt'], ['save-last-clear', 'last-clear.txt']].forEach((pair) => {
      const button = document.getElementById(pair[0]);
      if (button) button.addEventListener('click', () => save(pair[1]));
    });
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
  return {replaying: pending !== null, choose, save};
})();
