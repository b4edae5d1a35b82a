// The stage as the game reads it: 12 rows of tile bytes, each line ended
// by CR LF, the first line's length being the stage's length. Here it is
// held as 12 strings of equal length, and every change goes through the
// history so that undo gives back exactly what was there.
'use strict';

const ROWS = 12;
const MAX_COLUMNS = 255;
const START_COLUMN = 2;
const START_ROW = 10;
const GOAL_ZONE = 9;  // goal tiles stand in the last 9 columns

function makeRows(length, fill) {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) rows.push(fill.repeat(length));
  return rows;
}

function setChar(text, index, ch) {
  return text.slice(0, index) + ch + text.slice(index + 1);
}

// The stage a new page starts with: floor all along, a goal column where
// the goal line begins, room to build in between.
function newStage(length) {
  const rows = makeRows(length, '0');
  rows[ROWS - 1] = '1'.repeat(length);
  const goal = Math.max(0, length - GOAL_ZONE);
  for (let r = 2; r < ROWS - 1; ++r) rows[r] = setChar(rows[r], goal, '2');
  return rows;
}

function stageBytes(rows) {
  return rows.map((r) => r + '\r\n').join('');
}

function byteName(code) {
  if (code >= 0x20 && code < 0x7f) return `'${String.fromCharCode(code)}' (0x${code.toString(16).toUpperCase().padStart(2, '0')})`;
  return `0x${code.toString(16).toUpperCase().padStart(2, '0')}`;
}

// Reads a stage from its bytes (a string of char codes 0..255). Gives
// {rows} or {error} naming the first thing wrong, with its line and column.
function parseStage(bytes) {
  if (bytes.length === 0) return { error: T('fileEmpty') };
  // The game's own bound (limits.js), far past the widest stage: a longer
  // line or a thirteenth below it is named by its place.
  if (bytes.length > TOVAK_LIMITS.STAGE_FILE_MAX_BYTES) return { error: T('stageTooLong') };
  const rows = [];
  let line = '';
  for (let i = 0; i < bytes.length; ++i) {
    const ch = bytes.charCodeAt(i);
    const at = T('at', rows.length + 1, line.length + 1);
    if (ch === 13 && bytes.charCodeAt(i + 1) === 10) {
      rows.push(line);
      line = '';
      ++i;
    } else if (ch === 10) {
      return { error: T('lineLfAlone', at) };
    } else if (ch === 13) {
      return { error: T('lineCrAlone', at) };
    } else if (ch < 0x30 || ch > 0x39) {
      return { error: T('notATile', at, byteName(ch)) };
    } else {
      line += bytes[i];
    }
  }
  if (line.length > 0) return { error: T('noCrLfAtEnd', rows.length + 1) };
  if (rows.length !== ROWS) return { error: T('lineCount', rows.length, ROWS) };
  const length = rows[0].length;
  if (length === 0) return { error: T('firstLineEmpty') };
  if (length > MAX_COLUMNS) return { error: T('tooWide', length, MAX_COLUMNS) };
  for (let r = 1; r < ROWS; ++r) {
    if (rows[r].length !== length) {
      return { error: T('linesDiffer', r + 1, rows[r].length, length) };
    }
  }
  return { rows };
}

// Undo and redo over whole snapshots: a stage is at most 3 kB.
function makeHistory(rows) {
  return { rows, undo: [], redo: [] };
}

function commit(history, rows) {
  if (rows.join('\n') === history.rows.join('\n')) return false;
  history.undo.push(history.rows);
  history.redo = [];
  history.rows = rows;
  return true;
}

function undo(history) {
  if (history.undo.length === 0) return false;
  history.redo.push(history.rows);
  history.rows = history.undo.pop();
  return true;
}

function redo(history) {
  if (history.redo.length === 0) return false;
  history.undo.push(history.rows);
  history.rows = history.redo.pop();
  return true;
}

// A new length: columns are cut from the right end or added there, empty.
function resizeRows(rows, length) {
  return rows.map((r) => (length <= r.length ? r.slice(0, length) : r + '0'.repeat(length - r.length)));
}

function paintRows(rows, row, column, tile) {
  if (rows[row][column] === tile) return rows;
  const next = rows.slice();
  next[row] = setChar(next[row], column, tile);
  return next;
}
