// Links and files as a stranger may make them, for the page's readers of
// outside input: the table hostile.test.mjs checks and bench/web/hostile.mjs
// times. Each row: a name, what to give the page, and the words it must
// answer with.
import { deflateRawSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { REPO } from './harness.mjs';

const MIB = 1 << 20;
const TOO_LONG_STAGE = /too long to be a stage file \(more than 64 KiB\)/;

export const STAGE1 = readFileSync(path.join(REPO, 'MapData', 'stage1.txt'));
const pack = (bytes) => deflateRawSync(bytes, { level: 9 });
export const fragmentOf = (packed) => '#s=' + Buffer.from(packed).toString('base64url');
// `size` bytes of the tile '0': deflated, about a thousandth of that.
function zeros(size) {
  return Buffer.alloc(size, '0');
}

// Fragments for editor.html. The first, 200 MB of '0' in 194 kB, is
// refused by its length before it is decoded; the second is as long as a
// link may be (48 MiB of '0' in 49 kB) and must be stopped while it
// inflates.
export function hostileLinks() {
  const good = pack(STAGE1);
  return [
    { name: 'a deflate bomb, 200 MB of \'0\'', fragment: fragmentOf(pack(zeros(200 * 1000 * 1000))),
      why: /its \d+ characters are too long to be a stage file \(more than 64 KiB\)/ },
    { name: 'a deflate bomb within a link\'s length, 48 MiB of \'0\'', fragment: fragmentOf(pack(zeros(48 * MIB))),
      why: new RegExp('does not hold a good stage: ' + TOO_LONG_STAGE.source), inflates: true },
    { name: 'a link of 2 MB', fragment: '#s=' + 'A'.repeat(2 * 1000 * 1000),
      why: /its 2000000 characters are too long to be a stage file/ },
    { name: 'a stream cut in half', fragment: fragmentOf(good.subarray(0, good.length >> 1)),
      why: /its data does not inflate \(cut short or altered\?\)/ },
    { name: 'a stream cut to its first byte', fragment: fragmentOf(good.subarray(0, 1)),
      why: /its data does not inflate/ },
    { name: 'base64 cut mid-byte', fragment: fragmentOf(good).slice(0, 3 + 4 * 10 + 1),
      why: /its length is not that of base64 text/ },
    { name: 'a stage then 4 MiB of padding, deflated', fragment: fragmentOf(pack(Buffer.concat([STAGE1, zeros(4 * MIB)]))),
      why: new RegExp('does not hold a good stage: ' + TOO_LONG_STAGE.source), inflates: true },
    { name: 'a stage then 30 kB of empty lines, deflated', fragment: fragmentOf(pack(Buffer.concat([STAGE1, Buffer.from('\r\n'.repeat(15000))]))),
      why: /does not hold a good stage: the file has 15012 lines; a stage has 12/ },
    { name: 'a stage then 40 kB of junk after its stream', fragment: fragmentOf(Buffer.concat([good, Buffer.alloc(40000, 7)])),
      why: /its data does not inflate/ },
  ];
}

// Files for the editor's Open file…, written into `folder` by the test.
export function hostileStageFiles() {
  return [
    { name: 'padded.txt', bytes: () => Buffer.concat([STAGE1, zeros(5 * MIB)]), why: TOO_LONG_STAGE },
    { name: 'huge.txt', bytes: () => zeros(65 * MIB), why: TOO_LONG_STAGE },
    { name: 'lines.txt', bytes: () => Buffer.concat([STAGE1, Buffer.from('\r\n'.repeat(15000))]),
      why: /lines\.txt: the file has 15012 lines; a stage has 12/ },
  ];
}

// Files for the game page's run-file chooser.
export function hostileRunFiles() {
  const run = readFileSync(path.join(REPO, 'runs', 'stage1.run'), 'latin1');
  const line = run.split('\n').indexOf('passes: 770') + 1;
  return [
    { name: 'huge.run', bytes: () => Buffer.concat([Buffer.from(run, 'latin1'), Buffer.alloc(64 * MIB, '#')]),
      why: 'tovak-action: huge.run: longer than 4194304 bytes, not a run file', reloads: false },
    { name: 'passes.run', bytes: () => Buffer.from(run.replace('passes: 770\n', 'passes: 2000000000\n'), 'latin1'),
      why: `tovak-action: /replay.run: line ${line}: passes: 2000000000 is more than the 8192 a run can hold`, reloads: true },
  ];
}
