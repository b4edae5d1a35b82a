/* global Module, FS, addRunDependency, removeRunDependency, TOVAK_LIMITS */
// index.html?stage=editor: the stage the stage editor left in this tab's
// sessionStorage (one character a byte, CR LF kept), played alone in a
// window as the desktop's --stage plays a file. The game checks it and
// names the first fault; a missing or unreadable entry is said here.
Module.editorStage = (function () {
  'use strict';
  const KEY = 'tovak-editor-stage';
  const PATH = '/editor-stage.txt';
  if (new URLSearchParams(location.search).get('stage') !== 'editor') return null;
  let text = null;
  try {
    text = sessionStorage.getItem(KEY);
  } catch (e) {
    text = null;
  }
  let why = '';
  if (text === null || text === '') why = 'no stage from the stage editor here (open this page from the editor)';
  else if (text.length > TOVAK_LIMITS.STAGE_FILE_MAX_BYTES) why = 'the stage from the editor: ' + TOVAK_LIMITS.STAGE_FILE_TOO_LONG;
  const bytes = new Uint8Array(text ? text.length : 0);
  for (let i = 0; !why && i < bytes.length; ++i) {
    const code = text.charCodeAt(i);
    if (code > 0xFF) why = 'the stage from the editor is not a stage file (character ' + (i + 1) + ' is not a byte)';
    bytes[i] = code;
  }
  if (why) {
    Module.noInitialRun = true;
    Module.printErr('tovak-action: ' + why);
    return { path: null, why: why };
  }
  document.body.classList.add('editor-play');
  Module.arguments = ['--stage', PATH, '--windowed'];
  Module.preRun.push(() => FS.writeFile(PATH, bytes));
  return { path: PATH, why: '' };
})();
